#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tavro/core/utility/RuntimeType.h"

namespace Tavro::Utility {

// The classes that code may look up by name, grouped in named code modules. Filled by static registration;
// main thread only afterwards.
class TypeRegistry {
public:
    struct Module {
        std::string name;
        std::vector<std::unique_ptr<RuntimeType>> types;
    };

    // Adds the class to the module, which is created on first use; a class of the same full name in that module
    // is replaced. The returned type lives for the run.
    static const RuntimeType& Register(std::string_view moduleName, RuntimeType type);
    // Null when no module has that name.
    static const Module* FindModule(std::string_view moduleName);
    // In the order of their first registration.
    static const std::vector<std::unique_ptr<Module>>& Modules();
};

// Registers C in a module during static initialisation: `TypeRegistration<Foo> reg(UsedAssemblies::custom);`.
template <class C>
struct TypeRegistration {
    explicit TypeRegistration(std::string_view moduleName) {
        TypeRegistry::Register(moduleName, RuntimeType::Of<C>());
    }
    TypeRegistration(std::string_view moduleName, std::string fullName) {
        TypeRegistry::Register(moduleName, RuntimeType::Of<C>(std::move(fullName)));
    }
};

}  // namespace Tavro::Utility

#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tavro/core/utility/RuntimeType.h"

namespace Game::Scripts {

// Creates an object of a class named in the editor (looked up in the registered code modules) and fills its
// fields by name. RuntimeClassCreator<> answers the object untyped; RuntimeClassCreator<T> as a T.
template <class T = void>
class RuntimeClassCreator;

template <>
class RuntimeClassCreator<void> {
public:
    struct ConstructorParam {
        ConstructorParam(std::string name, std::any value) : Name(std::move(name)), Value(std::move(value)) {}
        std::string Name;
        std::any Value;
    };

    static constexpr std::string_view c_ClassNameFieldName = "m_className";
    static constexpr std::string_view c_ConstructorParamsFieldName = "m_constructorParams";

    // Editor-set: the class's full name ("Game::Scripts::Foo") and the field values.
    std::string m_className;
    std::vector<ConstructorParam> m_constructorParams;

    // Once until Clear: finds the class in the first module that has it.
    void Initialize();
    // Null when no class was found (it does not initialize). Throws std::invalid_argument when a parameter's
    // value does not fit its field.
    Tavro::Utility::RuntimeInstance CreateInstance() const;
    void Clear();
    bool IsInitialized() const { return m_initialized; }

private:
    const Tavro::Utility::RuntimeType* m_typeCached = nullptr;
    bool m_initialized = false;
};

template <class T>
class RuntimeClassCreator : public RuntimeClassCreator<void> {
public:
    // Null also when the created object is not a T.
    std::shared_ptr<T> CreateInstance() const { return RuntimeClassCreator<void>::CreateInstance().template As<T>(); }
};

}  // namespace Game::Scripts

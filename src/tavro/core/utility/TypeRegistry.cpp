/*
 * Keeps the run's one list of code modules, each owning its types through unique pointers, so a
 * reference to a type survives later growth of either vector. Register finds or creates the
 * module, then replaces or appends the type; lookups by name scan the list in order.
 */
#include "tavro/core/utility/TypeRegistry.h"

namespace Tavro::Utility {

namespace {
// The local static is built on the first call, so registrations from static initialisers in
// different source files may run in any order.
std::vector<std::unique_ptr<TypeRegistry::Module>>& Storage() {
    static std::vector<std::unique_ptr<TypeRegistry::Module>> modules;
    return modules;
}
}  // namespace

const RuntimeType& TypeRegistry::Register(std::string_view moduleName, RuntimeType type) {
    auto& modules = Storage();
    Module* module = nullptr;
    for (auto& m : modules)
        if (m->name == moduleName) module = m.get();
    if (!module) {
        modules.push_back(std::make_unique<Module>());
        module = modules.back().get();
        module->name = std::string(moduleName);
    }
    for (auto& existing : module->types)
        if (existing->FullName() == type.FullName()) {
            // Keeps the address, so types handed out earlier stay valid.
            *existing = std::move(type);
            return *existing;
        }
    module->types.push_back(std::make_unique<RuntimeType>(std::move(type)));
    return *module->types.back();
}

const TypeRegistry::Module* TypeRegistry::FindModule(std::string_view moduleName) {
    for (auto& m : Storage())
        if (m->name == moduleName) return m.get();
    return nullptr;
}

const std::vector<std::unique_ptr<TypeRegistry::Module>>& TypeRegistry::Modules() { return Storage(); }

}  // namespace Tavro::Utility

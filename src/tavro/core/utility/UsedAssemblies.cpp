/*
 * Answers type lookups by scanning one module of TypeRegistry. The registry keeps ownership of the
 * types, so callers must not delete what they get.
 */
#include "tavro/core/utility/UsedAssemblies.h"

#include "tavro/core/utility/TypeRegistry.h"

namespace Tavro::Utility {

std::vector<const RuntimeType*> UsedAssemblies::TryGetTypes(std::string_view assembly_name) {
    std::vector<const RuntimeType*> types;
    if (const auto* module = TypeRegistry::FindModule(assembly_name))
        for (const auto& type : module->types) types.push_back(type.get());
    return types;
}

// A null result does not tell an unknown module from an unknown type name.
const RuntimeType* UsedAssemblies::TryGetType(std::string_view assembly_name, std::string_view type_name) {
    if (const auto* module = TypeRegistry::FindModule(assembly_name))
        for (const auto& type : module->types)
            if (type->FullName() == type_name) return type.get();
    return nullptr;
}

}  // namespace Tavro::Utility

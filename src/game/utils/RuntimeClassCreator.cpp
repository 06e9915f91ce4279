/*
 * Resolves a class name to its registered type once, then builds instances from the cached type
 * and sets their fields by name. Initialize must run before CreateInstance, and a changed
 * m_className takes effect only after Clear and another Initialize.
 */
#include "game/utils/RuntimeClassCreator.h"

#include "tavro/core/utility/TypeRegistry.h"

namespace Game::Scripts {

void RuntimeClassCreator<void>::Initialize() {
    if (m_initialized) return;
    // Set before the search, so an empty or unknown name also counts as initialized and is not
    // looked up again until Clear.
    m_initialized = true;
    if (m_className.empty()) return;
    for (const auto& module : Tavro::Utility::TypeRegistry::Modules())
        for (const auto& type : module->types)
            if (type->FullName() == m_className) {
                m_typeCached = type.get();
                return;
            }
}

Tavro::Utility::RuntimeInstance RuntimeClassCreator<void>::CreateInstance() const {
    if (!m_typeCached) return {};
    Tavro::Utility::RuntimeInstance instance = m_typeCached->CreateInstance();
    if (!instance) return {};
    for (const auto& param : m_constructorParams) m_typeCached->SetField(instance, param.Name, param.Value);
    return instance;
}

void RuntimeClassCreator<void>::Clear() {
    m_typeCached = nullptr;
    m_initialized = false;
}

}  // namespace Game::Scripts

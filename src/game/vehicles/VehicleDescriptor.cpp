/*
 * Removes a module by pointer identity; erasing its unique_ptr destroys it, so the caller's
 * pointer dangles once this returns true.
 */
#include "game/vehicles/VehicleDescriptor.h"

namespace Game::Scripts::Vehicles {

bool VehicleDescriptor::RemoveModule(const VehicleModule* module) {
    if (!module) return false;
    auto it = std::find_if(m_modules.begin(), m_modules.end(), [&](const auto& m) { return m.get() == module; });
    if (it == m_modules.end()) return false;
    m_modules.erase(it);
    return true;
}

}  // namespace Game::Scripts::Vehicles

/*
 * Caches the paint id's hash and copies out colour presets by index; a failed lookup overwrites
 * the caller's preset, so its earlier contents do not survive.
 */
#include "game/vehicles/VehiclePaintConfig.h"

#include "game/vehicles/StringId.h"

namespace Game::Scripts::Vehicles {

void VehiclePaintConfig::UpdateHash() { m_idHash = StringIdHash(m_id); }

bool VehiclePaintConfig::GetColorPreset(int32_t index, VehiclePaintColorPreset& preset) const {
    if (index >= 0 && static_cast<size_t>(index) < m_colorPresets.size()) {
        preset = m_colorPresets[static_cast<size_t>(index)];
        return true;
    }
    preset = {Engine::Color::Clear(), Engine::Color::Clear()};
    return false;
}

}  // namespace Game::Scripts::Vehicles

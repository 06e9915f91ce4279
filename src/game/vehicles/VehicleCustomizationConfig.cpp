/*
 * Looks up customization items and skins by position, and skins also by text id, which is hashed
 * once and compared with each skin's cached hash.
 */
#include "game/vehicles/VehicleCustomizationConfig.h"

#include "game/utils/IndexInRange.h"
#include "game/vehicles/StringId.h"
#include "game/vehicles/VehicleSkin.h"

namespace Game::Scripts::Vehicles {
using Utils::IndexInRange;

void VehicleCustomizationConfig::UpdateHash() { m_idHash = StringIdHash(m_id); }

bool VehicleCustomizationConfig::GetCustomization(int32_t index, VehicleCustomization& item) const {
    if (IndexInRange(m_items, index)) {
        item = m_items[static_cast<size_t>(index)];
        return true;
    }
    item = {};
    return false;
}

// True tells only that the index is in range; the slot itself may hold null.
bool VehicleCustomizationConfig::GetSkin(int32_t index, VehicleSkin*& skin) const {
    const bool found = IndexInRange(m_skins, index);
    skin = found ? m_skins[static_cast<size_t>(index)] : nullptr;
    return found;
}

bool VehicleCustomizationConfig::GetSkin(std::string_view id, VehicleSkin*& skin) const {
    skin = nullptr;
    // Without this return, an empty id could match a skin whose own id is empty.
    if (id.empty()) return false;
    const int32_t hash = VehicleSkin::StringToId(id);
    for (auto* s : m_skins) {
        // Null slots are skipped. The skin's cached hash must be current, so its
        // OnAfterDeserialize has to run after its id is set.
        if (s && s->id() == hash) {
            skin = s;
            return true;
        }
    }
    return false;
}

}  // namespace Game::Scripts::Vehicles

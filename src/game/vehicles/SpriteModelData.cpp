/*
 * Hashes a non-empty string id through StringIdHash, so the cached value equals StringToId of the
 * same text.
 */
#include "game/vehicles/SpriteModelData.h"

#include "game/vehicles/StringId.h"

namespace Game::Scripts::Vehicles {

int32_t SpriteModelData::StringToId(std::string_view text) { return StringIdHash(text); }

void SpriteModelData::OnAfterDeserialize() {
    if (!m_id.empty()) m_idHash = StringIdHash(m_id);
}

}  // namespace Game::Scripts::Vehicles

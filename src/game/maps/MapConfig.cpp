/*
 * Derives a map's id, records key and background picture from its text fields.
 */
#include "game/maps/MapConfig.h"

#include "engine/core/Resources.h"
#include "game/vehicles/StringId.h"

namespace Game::Scripts::Maps {

Engine::Sprite* MapConfig::backgroundSprite() const {
    return m_backgroundSprite.empty() ? nullptr : Engine::Resources::LoadSprite(m_backgroundSprite);
}

int32_t MapConfig::StringToId(std::string_view text) { return Vehicles::StringIdHash(text); }

std::string MapConfig::GetRecordsPrefsKey(std::string_view mapId) { return std::string(mapId) + "_Records"; }

void MapConfig::OnAfterDeserialize() {
    // An empty scene name is not hashed, so the id keeps its earlier value, 0 by default.
    if (!m_sceneName.empty()) m_idHash = StringToId(m_sceneName);
}

}  // namespace Game::Scripts::Maps

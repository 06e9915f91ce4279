#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ScriptableObject.h"

namespace Engine {
class Sprite;
}

namespace Game::Scripts::Maps {

// Editor-authored description of one map; `m_sceneName` is the map's key in the progress document (its
// unlock and its records) and the scene the race loads.
class MapConfig : public Engine::ScriptableObject {
public:
    std::string m_sceneName;
    std::string m_id;           // the id text online rooms carry
    std::string m_displayName;
    int32_t m_price = 0;        // coins; 0 or less is free
    std::string m_backgroundSprite;  // the picture's name
    int32_t m_idHash = 0;       // hash of the scene name, set on load

    int32_t id() const { return m_idHash; }
    const std::string& sceneName() const { return m_sceneName; }
    const std::string& sceneId() const { return m_id; }
    const std::string& displayName() const { return m_displayName; }
    int32_t buyPrice() const { return m_price; }
    // Null when no picture of that name exists.
    Engine::Sprite* backgroundSprite() const;

    static int32_t StringToId(std::string_view text);
    static std::string GetRecordsPrefsKey(std::string_view mapId);
    std::string GetRecordsPrefsKey() const { return GetRecordsPrefsKey(m_sceneName); }

    // The load hook: caches the scene name's hash.
    void OnAfterDeserialize();

    template <class V>
    void Fields(V& v) {
        v("m_sceneName", m_sceneName);
        v("m_id", m_id);
        v("m_displayName", m_displayName);
        v("m_price", m_price);
        v("m_backgroundSprite", m_backgroundSprite);
    }
};

}  // namespace Game::Scripts::Maps

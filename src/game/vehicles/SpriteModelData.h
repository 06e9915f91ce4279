#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::Vehicles {

// "Sprite Model Pair": a customization item's id.
class SpriteModelData : public Engine::ScriptableObject {
public:
    static int32_t StringToId(std::string_view text);

    int32_t id() const { return m_idHash; }
    const std::string& stringId() const { return m_id; }

    // The load hook: caches the id's hash; an empty id keeps 0.
    void OnAfterDeserialize();

    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
    }

    std::string m_id;
    int32_t m_idHash = 0;
};

}  // namespace Game::Scripts::Vehicles

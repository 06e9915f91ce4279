#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::Vehicles {

class VehicleSkin : public Engine::ScriptableObject {
public:
    static int32_t StringToId(std::string_view text);

    int32_t id() const { return m_idHash; }
    const std::string& stringId() const { return m_id; }
    int32_t buyPrice() const { return m_price; }

    // The load hook: caches the id's hash, also of an empty id.
    void OnAfterDeserialize();

    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
        v("m_price", m_price);
    }

    std::string m_id;
    int32_t m_price = 0;
    int32_t m_idHash = 0;
};

}  // namespace Game::Scripts::Vehicles

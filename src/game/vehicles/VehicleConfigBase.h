#pragma once
#include <string>

#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::Vehicles {

// Editor-authored configuration of one motorcycle; `m_id` is the id the progress document stores.
class VehicleConfigBase : public Engine::ScriptableObject {
public:
    std::string m_id;
    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
    }
};

}  // namespace Game::Scripts::Vehicles

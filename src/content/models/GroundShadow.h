#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Renderer;
}

namespace Content::Models {

// Keeps a shadow blob flat on the ground below its parent, turned with the parent's heading; hidden while no
// ground is within reach.
class GroundShadow : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Renderer> m_renderer;
    int32_t m_groundMask = 0;
    float m_reach = 3.0f;      // m below the parent
    float m_lift = 0.03f;      // m above the ground, clear of the road's surface

    void LateUpdate() override;
};

}  // namespace Content::Models

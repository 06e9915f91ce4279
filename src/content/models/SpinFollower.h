#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Content::Models {

// Takes the local rotation of a node the game spins (a wheel's visual node) onto its own node, which may sit
// elsewhere in the hierarchy, e.g. under the body that leans.
class SpinFollower : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> m_source;

    void LateUpdate() override;
};

}  // namespace Content::Models

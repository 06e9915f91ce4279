#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {
class BoxCollider;
class Transform;
class VertexPath;
}  // namespace Engine

namespace Game::Scripts::Traffic {

// Level-design aid: drives a target along the road path and logs the path fraction wherever the target's
// boxes touch nothing, to find free spots along a road.
class DebugTrafficPosition : public Engine::Behaviour {
public:
    Engine::VertexPath* _path = nullptr;
    Engine::Ref<Engine::Transform> _target;
    std::vector<Engine::Ref<Engine::BoxCollider>> _boxColliders;
    bool _cameraLookAtCar = false;  // stored only
    bool _isPlaying = false;
    float _t = 0.0f;      // fraction of the path, 0 to 1
    float _speed = 0.0f;  // metres per second
    float _nextPositionRotationStep = 0.0001f;
    float _distance = 0.0f;  // the path distance closest to the target

    void Update() override;

private:
    // Whether the box touches a collider other than the aid's own boxes.
    bool Overlaps(const Engine::BoxCollider& box);

    std::vector<Engine::RaycastHit> m_hits;
};

}  // namespace Game::Scripts::Traffic

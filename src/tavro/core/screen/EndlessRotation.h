#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Tavro {

// Turns its object about its own axes by a fixed rotation every frame (per frame, not per second).
class EndlessRotation : public Engine::Behaviour {
public:
    Engine::Vector3 current_speed{0.0f, 0.0f, 1.0f};  // degrees per frame about x, y, z
    Engine::Quaternion rotate_per_frame = Engine::Quaternion::Identity();

    Engine::Vector3 speed() const { return current_speed; }
    void SetSpeed(const Engine::Vector3& value);

    void Awake() override;
    void Update() override;
};

}  // namespace Tavro

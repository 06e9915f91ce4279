#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Game::Scripts::Cameras {

// A looping idle sway of a camera object, from one random tilt to the next; disabling eases it back.
class SimpleCameraShake : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Transform> m_cameraTransform;
    float m_animationTime = 0.35f;                  // seconds, back to rest
    Engine::Vector3 m_maxShakeAngle{1.0f, 1.0f, 0.0f};  // degrees
    Engine::Vector2 m_shakeTimings{1.0f, 1.5f};     // seconds per sway, from x to y

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void NextCycle();
    void RotateTo(const Engine::Quaternion& rotation, float duration, Engine::Ease ease);

    Engine::Quaternion m_defaultRotation;
    Engine::Vector2 m_currentPointOnCircle;
    Engine::Tween m_rotateTween;
};

}  // namespace Game::Scripts::Cameras

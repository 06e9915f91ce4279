/*
 * Moves the camera after its target in each late update: it eases towards a point set in the
 * target's local space, applies the height limits, then turns to look at the target from the new
 * position. Nothing moves without both a target and a camera. The setters return the object itself
 * so that settings can be chained.
 */
#include "game/cameras/SmoothFollowScript.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace Game::Scripts::Cameras {

SmoothFollowScript& SmoothFollowScript::SetDistance(float value) {
    distance = value;
    return *this;
}
SmoothFollowScript& SmoothFollowScript::SetHeight(float value) {
    height = value;
    return *this;
}
SmoothFollowScript& SmoothFollowScript::SetxValue(float value) {
    xValue = value;
    return *this;
}
SmoothFollowScript& SmoothFollowScript::SetRotDelta(const Engine::Vector3& value) {
    RotDelta = value;
    return *this;
}
SmoothFollowScript& SmoothFollowScript::SetPosDelta(const Engine::Vector3& value) {
    PosDelta = value;
    return *this;
}
SmoothFollowScript& SmoothFollowScript::FreezeZRot(bool value) {
    _freezeZrot = value;
    return *this;
}
SmoothFollowScript& SmoothFollowScript::SetClampYPos(float downPos) {
    _clampYDownPos = downPos;
    _clampYPos = true;
    return *this;
}

void SmoothFollowScript::Awake() {
    if (auto* main = Engine::Camera::Main()) SetCamera(main);
}

void SmoothFollowScript::LateUpdate() {
    Engine::Transform* target = m_target.Get();
    Engine::Camera* camera = m_camera.Get();
    if (!target || !camera) return;
    Engine::Transform* view = camera->transform();
    const float dt = Engine::Time::DeltaTime();

    // In front of the target, xValue is not used.
    Engine::Vector3 desired =
        target->TransformPoint(followBehind ? Engine::Vector3{xValue, height, -distance} : Engine::Vector3{0.0f, height, distance});
    // The floor applies before PosDelta is added, so a negative PosDelta.y can still take the goal
    // below it.
    if (_clampYPos) desired.y = Engine::Mathf::Max(desired.y, _clampYDownPos);
    Engine::Vector3 position = view->Position();
    // With damping 5, a frame of 0.02 s closes 0.1 of the gap; the clamp stops frames longer than
    // 0.2 s from overshooting.
    position += (desired + PosDelta - position) * Engine::Mathf::Clamp01(dt * damping);
    const Engine::Vector3 targetPosition = target->Position();
    // Keeps the camera from sitting lower than the target, whatever the easing and the floor gave.
    if (position.y < targetPosition.y) position.y = targetPosition.y;
    view->SetPosition(position);

    if (smoothRotation) {
        Engine::Quaternion look = Engine::Quaternion::LookRotation(targetPosition + RotDelta - position, target->Up());
        if (_freezeZrot) {
            const Engine::Vector3 euler = look.EulerAngles();
            look = Engine::Quaternion::Euler(euler.x, euler.y, 0.0f);
        }
        view->SetRotation(Engine::Quaternion::Slerp(view->Rotation(), look, dt * rotationDamping));
    } else {
        // This branch turns at once and takes no account of RotDelta or _freezeZrot.
        view->LookAt(targetPosition, target->Up());
    }
}

}  // namespace Game::Scripts::Cameras

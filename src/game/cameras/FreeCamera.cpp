/*
 * Flies a camera from two stored inputs: enabling takes over its current pitch and yaw and drops
 * any roll, and each update then moves and turns it. Movement ramps up from the last idle frame,
 * while turning has its full rate at once.
 */
#include "game/cameras/FreeCamera.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Game::Scripts::Cameras {

void FreeCamera::OnEnable() {
    auto* camera = m_camera.Get();
    if (!camera) return;
    const Engine::Vector3 euler = camera->transform()->LocalEulerAngles();
    m_rotation = {euler.x, euler.y, 0.0f};
}

void FreeCamera::Update() {
    auto* camera = m_camera.Get();
    if (!camera) return;
    Engine::Transform* view = camera->transform();
    const float now = Engine::Time::time();
    const float dt = Engine::Time::DeltaTime();
    // With the default 2 seconds, half a second after the last idle frame gives 0.25 of full
    // speed.
    const float ramp = Engine::Mathf::Clamp01((now - m_moveStartTime) / m_accelerationTime);
    const Engine::Vector3 move =
        Engine::Vector3{m_positionInput.x, 0.0f, m_positionInput.y} * (m_speed * dt * ramp);
    const Engine::Vector3 turn = Engine::Vector3{m_rotationInput.x, m_rotationInput.y, 0.0f} * (m_angleSpeed * dt);
    view->Translate(move, true);
    m_rotation += turn;
    view->SetLocalEulerAngles(m_rotation);
    // Turning alone also counts as activity, so the ramp keeps growing while the camera only looks
    // around.
    if (move.SqrMagnitude() == 0.0f && turn.SqrMagnitude() == 0.0f) m_moveStartTime = now;
}

}  // namespace Game::Scripts::Cameras

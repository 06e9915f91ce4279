#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/cameras/CameraBehaviour.h"

namespace Game::Scripts::Cameras {

// The developer tools' free-flying camera. After a pause the movement ramps up again over m_accelerationTime.
class FreeCamera : public CameraBehaviour {
public:
    // Editor fields.
    float m_speed = 10.0f;            // units per second at full input
    float m_accelerationTime = 2.0f;  // seconds
    float m_angleSpeed = 15.0f;       // degrees per second at full input

    float speed() const { return m_speed; }
    float angleSpeed() const { return m_angleSpeed; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetAngleSpeed(float angleSpeed) { m_angleSpeed = angleSpeed; }
    // x right, y forward.
    void SetPositionInput(const Engine::Vector2& input) { m_positionInput = input; }
    // x pitch, y yaw.
    void SetRotationInput(const Engine::Vector2& input) { m_rotationInput = input; }

    void OnEnable() override;
    void Update() override;

private:
    Engine::Vector3 m_rotation;  // local Euler angles, degrees
    Engine::Vector2 m_positionInput;
    Engine::Vector2 m_rotationInput;
    float m_moveStartTime = 0.0f;
};

}  // namespace Game::Scripts::Cameras

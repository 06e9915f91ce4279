#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {
class Rigidbody;
}
namespace Quilo::Raycasting {
class SphereCaster;
}

namespace Game::Scripts::Vehicles {

// A self-contained sphere-cast suspension wheel: casts down from the wheel, pushes the nearest body with a
// rate-limited spring, estimates the wheel's rpm and animates its visual. It has no tyre friction and no
// torque drive. Nothing in the game uses it and it must never be put on a bike or car template; the
// vehicles run on the physics wheel collider (see Wheel).
class SimpleWheelCollider : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = 999;

    // Editor fields.
    Quilo::Raycasting::SphereCaster* m_caster = nullptr;  // cast by this wheel every physics step
    Engine::Transform* m_graphicsHolder = nullptr;        // the visual wheel node
    float m_radius = 0.5f;
    float m_mass = 5.0f;
    float m_graphicsPositionSmoothing = 0.75f;  // 0..1
    float m_springForce = 5000.0f;               // at least 0
    float m_springDamping = 750.0f;              // 0..10000
    float m_maxDeltaForce = 200.0f;              // per second, at least 0
    bool m_drawUnselected = false;
    Engine::Color m_gizmoColor;

    float radius() const { return m_radius; }
    void SetRadius(float value);  // also sets the circumference
    float GetRadius() const { return m_radius; }
    float steerAngle() const { return m_steerAngle; }
    void SetSteerAngle(float degrees);  // written as this node's local yaw
    float GetSteerAngle() const { return m_steerAngle; }
    float motorTorque() const { return m_motorTorque; }
    void SetMotorTorque(float value);  // never below 0
    float GetMotorTorque() const { return m_motorTorque; }
    float brakeTorque() const { return m_brakeTorque; }
    void SetBrakeTorque(float value);  // never below 0
    float rpm() const { return m_rpm; }
    bool isGrounded() const { return m_grounded; }

    float Circumference() const { return m_circumference; }
    float LastForceAmount() const { return m_lastForceAmount; }
    float Displacement() const { return m_displacement; }
    Engine::Rigidbody* AttachedBody() const { return m_rigidbody; }

    // Picks the hit the wheel stands on from the caster's last cast. A hit overlapping at the start (distance
    // 0 or point at the world origin) wins at once; colliders of the own body are skipped.
    bool TryGetActiveHit(Engine::RaycastHit& hit);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void UpdateCircumference();
    Engine::Rigidbody* m_rigidbody = nullptr;  // this object's body, else the nearest parent's
    float m_lastForceAmount = 0.0f;
    float m_displacement = 0.0f;
    float m_circumference = 0.0f;
    float m_rpm = 0.0f;
    float m_steerAngle = 0.0f;
    float m_motorTorque = 0.0f;
    float m_brakeTorque = 0.0f;
    bool m_grounded = false;
    Engine::Vector3 m_graphicsPosition;
    Engine::Vector3 m_graphicsRotation;  // the visual's starting local Euler angles
    float m_graphicsAltitude = 0.0f;
};

}  // namespace Game::Scripts::Vehicles

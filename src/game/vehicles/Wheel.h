#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/vehicles/IWheel.h"

namespace Game::Scripts::Vehicles {

// A vehicle's wheel: passes torque and brake to its wheel collider and turns its visual node by steering,
// spinning and rolling. Traffic cars carry wheels without a collider and only roll them.
class Wheel : public Engine::Behaviour, public virtual IWheel {
public:
    // Editor fields.
    Engine::Transform* m_rotationTarget = nullptr;  // the visual wheel node
    Engine::WheelCollider* m_collider = nullptr;
    float m_radius = 0.5f;  // m, at least 0.01
    float m_mass = 10.0f;   // kg, at least 0.01
    float m_wheelWidth = 0.1f;
    Engine::AnimationCurve m_wheelRadiusOverWidthCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 0.1f, 0.9f);
    float m_turnInfluence = 0.0f;   // -1..1
    float m_brakeInfluence = 0.0f;  // 0..1
    bool m_isMotored = false;
    bool m_flipX = false;  // the visual is mirrored
    bool m_drawGizmos = false;
    int m_previewResolution = 15;

    // IWheel
    bool enabled() const override { return Behaviour::Enabled(); }
    void SetEnabled(bool value) override { Behaviour::SetEnabled(value); }
    Engine::Transform* transform() const override { return Component::transform(); }
    Engine::GameObject* gameObject() const override { return Component::gameObject(); }
    Engine::WheelCollider* collider() const override { return m_collider; }
    float Radius() const override { return m_radius; }
    float Circumference() const override { return m_circumference; }
    // The collider's; without a collider the authored mass, 0 rpm and not grounded.
    float Mass() const override;
    float AngularVelocity() const override { return m_angularVelocity; }
    float SteerAngle() const override { return m_localAngles.y; }
    float RPM() const override;
    float TurnInfluence() const override { return m_turnInfluence; }
    float BrakeInfluence() const override { return m_brakeInfluence; }
    bool IsGrounded() const override;
    bool IsMotored() const override { return m_isMotored; }
    void ApplyTorque(float torque) override;
    void ApplyBrake(float brakeForce) override;
    void Steer(float angle) override;
    // Writes the visual's local rotation once any change was marked, and from then on every call.
    void UpdateWheel(float deltaTime) override;
    void Spin(float deltaAngle) override;
    void Roll(float distance) override;

    float TorqueForce() const { return m_torqueForce; }
    float BrakeForce() const { return m_brakeForce; }
    Engine::Vector3 LocalAngles() const { return m_localAngles; }
    bool RequiresUpdate() const { return m_requireUpdate; }

    void Awake() final;

protected:
    virtual void LateAwake() {}

    Engine::Vector3 m_localAngles;  // degrees
    float m_circumference = 0.0f;
    float m_oneOverCircumference = 0.0f;
    float m_angularVelocity = 0.0f;  // never written
    float m_torqueForce = 0.0f;
    float m_brakeForce = 0.0f;
    bool m_requireUpdate = false;
};

}  // namespace Game::Scripts::Vehicles

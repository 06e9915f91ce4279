/*
 * Forwards drive and brake torque to an optional physics collider and gathers steering, spinning
 * and rolling into one set of local angles. Steer, Spin and Roll only change the angles and mark
 * them; UpdateWheel writes them to the visual node, so it has to run afterwards for a change to
 * show. Awake comes first, since Roll needs the inverse circumference derived there.
 */
#include "game/vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/WheelCollider.h"

namespace Game::Scripts::Vehicles {

namespace {

// Rounding leaves whole turns a hair off 0 or 360; they turn nothing.
bool TurnsVisual(float degrees) {
    constexpr float kTolerance = 1e-3f;
    float rest = std::fabs(std::fmod(degrees, 360.0f));
    return rest > kTolerance && rest < 360.0f - kTolerance;
}

}  // namespace

void Wheel::Awake() {
    // The floor keeps the inverse circumference finite: a radius of 0 becomes 0.01, which gives a
    // circumference of about 0.063.
    m_radius = std::max(m_radius, 0.01f);
    m_mass = std::max(m_mass, 0.01f);
    m_localAngles.y = m_flipX ? 180.0f : 0.0f;
    m_circumference = 2.0f * Engine::Mathf::PI * m_radius;
    m_oneOverCircumference = 1.0f / m_circumference;
    LateAwake();
}

float Wheel::Mass() const { return m_collider ? m_collider->Mass() : m_mass; }
float Wheel::RPM() const { return m_collider ? m_collider->Rpm() : 0.0f; }
bool Wheel::IsGrounded() const { return m_collider && m_collider->IsGrounded(); }

void Wheel::ApplyTorque(float torque) {
    m_torqueForce = m_isMotored ? torque : 0.0f;
    if (m_collider) m_collider->SetMotorTorque(m_torqueForce);
}

void Wheel::ApplyBrake(float brakeForce) {
    m_brakeForce = m_brakeInfluence * brakeForce;
    if (m_collider) m_collider->SetBrakeTorque(brakeForce);
}

void Wheel::Steer(float angle) {
    // A mirrored wheel rests at 180 degrees, so with an influence of 1 a steering angle of 30
    // gives 210, and SteerAngle() reports that 210.
    float yaw = std::fmod((m_flipX ? 180.0f : 0.0f) + m_turnInfluence * angle, 360.0f);
    if (yaw != m_localAngles.y) m_requireUpdate = true;
    m_localAngles.y = yaw;
}

void Wheel::Spin(float deltaAngle) {
    if (!TurnsVisual(deltaAngle)) return;
    m_localAngles.x = std::fmod(m_localAngles.x + deltaAngle, 360.0f);
    m_requireUpdate = true;
}

void Wheel::Roll(float distance) {
    // With a radius of 0.5 the circumference is about 3.14, so a distance of 1.57 turns the wheel
    // by 180 degrees.
    float angle = distance * m_oneOverCircumference * 360.0f;
    if (m_flipX) angle = -angle;
    if (!TurnsVisual(angle)) return;
    m_localAngles.x = std::fmod(angle + m_localAngles.x, 360.0f);
    m_requireUpdate = true;
}

void Wheel::UpdateWheel(float /*deltaTime*/) {
    if (m_requireUpdate && m_rotationTarget) m_rotationTarget->SetLocalRotation(Engine::Quaternion::Euler(m_localAngles));
}

}  // namespace Game::Scripts::Vehicles

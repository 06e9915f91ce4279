/*
 * Simulates one suspension wheel with a sphere cast. Each physics step casts, lets TryGetActiveHit
 * choose the ground hit and set the spring's compression, then pushes the own body and the body
 * below with opposite forces. Update only moves the visual wheel, using the compression and rpm
 * left by the last step. The spring force is carried from step to step in m_lastForceAmount,
 * because its change is rate-limited.
 */
#include "game/vehicles/SimpleWheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "quilo/raycasting/Casters.h"

namespace Game::Scripts::Vehicles {

using Engine::Mathf;
using Engine::Vector3;

void SimpleWheelCollider::Awake() {
    m_rigidbody = GetComponentInParent<Engine::Rigidbody>();
    // The starting angles are kept because Update writes all three back and changes only x.
    if (m_graphicsHolder) m_graphicsRotation = m_graphicsHolder->LocalEulerAngles();
    UpdateCircumference();
}

void SimpleWheelCollider::SetRadius(float value) {
    // The circumference is derived from the radius and divides the rpm, so the two must change
    // together.
    if (value == m_radius) return;
    m_radius = value;
    UpdateCircumference();
}

void SimpleWheelCollider::UpdateCircumference() { m_circumference = 2.0f * Mathf::PI * m_radius; }

void SimpleWheelCollider::SetSteerAngle(float degrees) {
    if (degrees == m_steerAngle) return;
    m_steerAngle = degrees;
    Vector3 angles = transform()->LocalEulerAngles();
    angles.y = degrees;
    transform()->SetLocalEulerAngles(angles);
}

void SimpleWheelCollider::SetMotorTorque(float value) { m_motorTorque = std::max(value, 0.0f); }
void SimpleWheelCollider::SetBrakeTorque(float value) { m_brakeTorque = std::max(value, 0.0f); }

// Call this once per step, after Cast: besides choosing a hit it updates m_displacement and, when
// all hits are rejected, lowers the stored force.
bool SimpleWheelCollider::TryGetActiveHit(Engine::RaycastHit& hit) {
    hit = {};
    if (!m_caster || m_caster->hitCount() == 0) return false;
    const Vector3 origin = m_caster->castOriginWorldSpace();
    const float castDistance = m_caster->castDistance();
    for (int32_t i = 0; i < m_caster->hitCount(); ++i) {
        Engine::RaycastHit candidate = m_caster->GetHit(i);
        if (!candidate.collider) continue;
        // Without this the wheel could stand on its own vehicle and push it up against itself.
        if (m_rigidbody && candidate.collider->transform()->IsChildOf(m_rigidbody->transform())) continue;
        // An overlapping hit has no usable distance, so it is returned before m_displacement is
        // computed, which keeps its earlier value.
        if (candidate.distance == 0.0f || candidate.point == Vector3::Zero()) {
            hit = candidate;
            return true;
        }
        // Converts the contact point to sphere travel: a point 0.9 below the origin with a cast
        // radius of 0.4 gives 0.5.
        const float d = Vector3::Distance(origin, candidate.point) - m_caster->castRadius();
        if (d > castDistance) continue;
        candidate.distance = std::min(std::max(d, candidate.distance), castDistance);
        // With a cast distance of 0.6 and a hit at 0.5 the spring is compressed by 0.1.
        m_displacement = castDistance - candidate.distance;
        hit = candidate;
        return true;
    }
    const float dt = Engine::Time::FixedDeltaTime();
    m_lastForceAmount = std::max(m_lastForceAmount - dt * m_maxDeltaForce, 0.0f);
    m_displacement = Mathf::MoveTowards(m_displacement, 0.0f, Mathf::Clamp01(dt));
    return false;
}

void SimpleWheelCollider::FixedUpdate() {
    if (!m_caster || !m_rigidbody) return;
    const float dt = Engine::Time::FixedDeltaTime();
    m_caster->Cast();
    // Cleared first so that the early return below leaves the wheel airborne; m_rpm then keeps its
    // last value.
    m_grounded = false;
    Engine::RaycastHit hit;
    if (!TryGetActiveHit(hit)) {
        m_lastForceAmount = std::max(m_lastForceAmount - m_maxDeltaForce * Mathf::Sign(m_lastForceAmount), 0.0f);
        m_displacement = Mathf::MoveTowards(m_displacement, 0.0f, Mathf::Clamp01(m_graphicsPositionSmoothing));
        return;
    }

    // Grows linearly with compression: 0.1 of a 0.6 cast at 5000 gives about 833.
    float spring = m_displacement * m_springForce / m_caster->castDistance();
    if (spring == 0.0f) spring = -m_springForce;
    const float rate = (spring - m_lastForceAmount) / dt;
    // Limits the change per step: at 200 per second and a dt of 0.02 the force moves by at most 4,
    // so a target of 833 is reached gradually.
    if (std::fabs(rate) > m_maxDeltaForce) spring = m_lastForceAmount + Mathf::Sign(rate) * dt * m_maxDeltaForce;

    const bool overlapping = hit.distance == 0.0f;
    // An overlap has no meaningful contact point, so the cast origin stands in for it.
    const Vector3 contact = overlapping ? m_caster->castOriginWorldSpace() : hit.point;
    const Vector3 castDirection = m_caster->castDirectionWorldSpace();
    const Vector3 velocity = m_rigidbody->GetPointVelocity(contact);
    const Vector3 forward = transform()->Forward();
    const Vector3 rolling = Vector3::ProjectOnPlane(forward, m_rigidbody->transform()->Up()).Normalized();
    const Vector3 rollingVelocity = Vector3::Project(velocity, rolling);

    // Rolling speed over circumference gives turns per second, times 60 for rpm: 5 m/s on a radius
    // of 0.5, without torque, is about 95. The dot product carries the direction.
    m_rpm = (Vector3::Dot(forward, velocity.Normalized()) * rollingVelocity.Magnitude() +
             (m_motorTorque - m_brakeTorque) / m_mass) /
            m_circumference * 60.0f;

    const float damping = m_springDamping > 0.0f ? (1.0f - 1.0f / std::exp(m_springDamping * 0.00001f)) *
                                                       Vector3::Dot(velocity, castDirection)
                                                 : 0.0f;
    // Only the spring and its damping push, along the normal: adding either body's momentum as a force would
    // accelerate it by its own speed every step.
    const Vector3 normal = overlapping ? -castDirection : hit.normal;
    const Vector3 force = normal * (spring + damping);
    Engine::Rigidbody* other = hit.rigidbody;
    // The ground body gets the opposite push; a kinematic one would not react to forces.
    if (other && !other->IsKinematic()) other->AddForceAtPosition(-force, contact);
    m_rigidbody->AddForceAtPosition(force, contact);

    // Stored without damping, so that the next step limits the spring part alone.
    m_lastForceAmount = spring;
    m_grounded = true;
}

void SimpleWheelCollider::Update() {
    if (!m_caster || !m_graphicsHolder) return;
    // Puts the wheel's bottom on the contact: 0.6 cast + 0.4 cast radius - 0.1 compression - 0.5
    // wheel radius places the centre 0.4 below this node.
    m_graphicsAltitude = m_caster->castDistance() + m_caster->castRadius() - m_displacement - m_radius;
    const Vector3 target = transform()->TransformPoint(Vector3(0.0f, -m_graphicsAltitude, 0.0f));
    m_graphicsPosition =
        Vector3::Lerp(m_graphicsHolder->Position(), target, Mathf::Clamp01(m_graphicsPositionSmoothing));
    // Adding 360 before the remainder turns a small backward step into a positive angle, so -10
    // becomes 350.
    m_graphicsRotation.x =
        std::fmod(m_graphicsRotation.x + m_rpm * 2.0f * Mathf::PI * Engine::Time::DeltaTime() + 360.0f, 360.0f);
    m_graphicsHolder->SetLocalEulerAngles(m_graphicsRotation);
    m_graphicsHolder->SetPosition(m_graphicsPosition);
}

}  // namespace Game::Scripts::Vehicles

/*
 * Rides the bike by physics: each fixed step turns the input axes into steering, a levelling
 * torque, and drive and brake torque on the wheels. Steering uses the speed stored at the end of
 * the step before, while the gearbox carries its rpm and gear from step to step. A hard enough
 * collision sets a crash flag that nothing here clears; from then on the bike gets full brake, no
 * gas, no turn and no levelling.
 */
#include "content/ride/StandInMotorcycle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/GearboxGear.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/Wheel.h"

namespace Content::Ride {

void StandInMotorcycle::Start() {
    ENGINE_ASSERT(m_rigidbody && m_frontWheel && m_rearWheel, "the bike template wires its parts");
    m_rigidbody->SetCenterOfMass(m_rigidbody->CenterOfMass() + m_centerOfMassOffset);
    // Both step counts are 30, so the speed threshold makes no difference.
    for (auto* wheel : {m_frontWheel, m_rearWheel}) wheel->collider()->ConfigureVehicleSubsteps(1000.0f, 30, 30);
}

void StandInMotorcycle::FixedUpdate() {
    ENGINE_ASSERT(m_rigidbody && m_config && m_frontWheel && m_rearWheel, "the bike template wires its parts");
    const float dt = Engine::Time::FixedDeltaTime();
    const float vertical = Engine::Input::GetAxis("Vertical");
    const float gas = crashed_ ? 0.0f : Engine::Mathf::Clamp01(vertical);
    const float brake = crashed_ ? 1.0f : Engine::Mathf::Clamp01(-vertical);
    const float turn = crashed_ ? 0.0f : Engine::Mathf::Clamp(Engine::Input::GetAxis("Horizontal"), -1.0f, 1.0f);

    const float target = m_turnOverSpeedCurve.Evaluate(std::fabs(speed_) * 3.6f) * turn;
    // Covers a share of the remaining angle: at 4 per second and a 0.02 s step, 8% of it. The
    // clamp keeps a long step from overshooting.
    steer_ += (target - steer_) * Engine::Mathf::Clamp01(m_turnChangeSpeed * dt);
    m_frontWheel->collider()->SetSteerAngle(steer_);
    if (!crashed_) Stabilize(dt);

    // Any braking skips Drive altogether, so rpm and gear hold still meanwhile.
    float drive = brake > 0.0f ? 0.0f : Drive(gas, dt);
    for (auto* wheel : {m_frontWheel, m_rearWheel}) {
        if (!wheel->IsGrounded()) continue;
        wheel->ApplyTorque(drive);
        wheel->ApplyBrake(m_config->baseBrakeForce() * brake * wheel->BrakeInfluence());
    }
    speed_ = Engine::Vector3::Dot(m_rigidbody->Velocity(), transform()->Forward());
}

void StandInMotorcycle::Stabilize(float dt) {
    // The cross product is the axis that brings the bike upright, as long as the sine of its lean.
    // Its vertical part is zero, so the torque below also damps turning.
    Engine::Vector3 wanted = Engine::Vector3::Cross(transform()->Up(), Engine::Vector3::Up()) / dt;
    wanted.x *= 0.4f;
    m_rigidbody->AddTorque((wanted - m_rigidbody->AngularVelocity()) * m_rigidbody->Mass() * dt,
                           Engine::ForceMode::Impulse);
}

float StandInMotorcycle::Drive(float gas, float dt) {
    const auto& config = *m_config;
    const Game::Scripts::Vehicles::GearboxGear* entry = nullptr;
    if (!config.GetGear(static_cast<int8_t>(gear_), entry)) return 0.0f;
    const float wheelRpm = m_rearWheel->RPM();
    float target = wheelRpm * entry->ratio() * config.gearRatioMultiplier();
    // Below idle the target goes halfway back up: with an idle of 1000, 200 becomes 600.
    if (target < config.idleRPM()) target = 0.5f * (target + config.idleRPM());
    // The limit lets rpm sweep from idle to redline in one second.
    rpm_ = Engine::Mathf::MoveTowards(rpm_, target, (config.redlineRPM() - config.idleRPM()) * dt);
    float force = gas / m_rigidbody->Mass() * entry->ratio() * config.gearRatioMultiplier();
    if (target > config.redlineRPM()) return -force * config.EvaluateTorque(rpm_);
    const int32_t highest = config.gearCount() - config.reverseGearCount() - 1;
    // A shift counts from the next step; the force returned below still uses the old gear's ratio.
    if (rpm_ > entry->upShiftRPM() && gear_ < highest) ++gear_;
    else if (rpm_ < entry->downShiftRPM() && gear_ > 1) --gear_;
    return force * config.EvaluateTorque(rpm_);
}

void StandInMotorcycle::OnCollisionEnter(const Engine::Collision& collision) {
    if (crashed_) return;
    if (collision.impulse().SqrMagnitude() > m_kickImpulseThreshold * m_kickImpulseThreshold) crashed_ = true;
}

}  // namespace Content::Ride

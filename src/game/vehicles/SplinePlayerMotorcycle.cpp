/*
 * Runs the player's motorcycle on a rigid body with wheel colliders. Its controller sets gas,
 * brake and turn and calls UpdatePhysics each fixed step, which steers, keeps the bike upright,
 * then passes a force through the gearbox to the wheels and reads the speed back. Update
 * separately tracks laps along m_path. A hard collision sets m_isCrushed, which stops the drive
 * until Reinitialize restores the body and raises its event. LateAwake must have recorded the
 * default mass and constraints before any of this.
 */
#include "game/vehicles/SplinePlayerMotorcycle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/GameContext.h"
#include "game/common/extensions/Extensions.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/maps/IgnoreSparksCollider.h"
#include "game/vehicles/DeathAnalyticsSender.h"
#include "game/netcode/NetworkView.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/drivecertaindistance/DriveDistanceEvent.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "tavro/core/audio/AudioController.h"

namespace Game::Scripts::Vehicles {
namespace {
using ExtensionsSpace::Extensions;

// Full volume when no progress is available.
float SavedFxVolume() {
    auto* progress = Common::GameContext::Progress();
    return progress ? progress->AudioSettings.VolumeFX.Value() : 1.0f;
}

Tavro::Audio::PlayingSound PlayFx(const char* name, float volume, bool loop) {
    return Tavro::AudioController::PlaySound(name, Tavro::StreamGroup::FX, volume, loop);
}
}  // namespace

// ---- start-up ----

void SplinePlayerMotorcycle::LateAwake() {
    if (m_frontAxileHolder && m_rearAxileHolder)
        m_axileDistance = Engine::Vector3::Distance(m_frontAxileHolder->Position(), m_rearAxileHolder->Position());
    ENGINE_ASSERT(m_rigidbody != nullptr, "the motorcycle rides on its rigid body");
    if (m_rigidbody) {
        // OnCollisionEnter lifts these constraints in a crash and Reinitialize puts them back; the
        // mass is restored by UpdateIsGrounded.
        m_defaultConstraints = m_rigidbody->Constraints();
        m_defaultMass = m_rigidbody->Mass();
        m_rigidbody->SetCenterOfMass(m_rigidbody->CenterOfMass() + m_centerOfMassOffset);
        // A threshold of 0 keeps the body from falling asleep while the bike stands still.
        m_rigidbody->SetSleepThreshold(0.0f);
    }
    // The same substep count is passed for below and above the threshold, so the simulation does
    // not change at that speed.
    for (const auto& reference : m_wheels)
        if (IWheel* wheel = reference.TypedObject(); wheel && wheel->collider())
            wheel->collider()->ConfigureVehicleSubsteps(m_wheelSpeedThreshold, m_wheelSubsteps, m_wheelSubsteps);
    m_deathAnalyticsSender = gameObject()->AddComponent<DeathAnalyticsSender>();
}

void SplinePlayerMotorcycle::Start() {
    if (m_path) {
        const float d = m_path->GetClosestDistanceAlongPath(Position(), 0).distance;
        // Starting from the real distance keeps the first Update from mistaking the start position
        // for a crossing of the path's zero point.
        m_prevFrameDistance = d;
        _passedDistanceFromTrackZero = d;
    }
    if (IsRemoteCopy() && _overtakeCollider) _overtakeCollider->SetActive(false);
}

Engine::Vector3 SplinePlayerMotorcycle::Position() const {
    // The body's pose: a teleport moves the node only in the next step.
    return m_rigidbody ? m_rigidbody->Position() : transform()->Position();
}

bool SplinePlayerMotorcycle::IsRemoteCopy() const {
    // Offline, or without a network view, the bike counts as the player's own.
    return Netcode::NetworkView::InRoom() && m_networkView && !m_networkView->IsMine();
}

// ---- path ----

void SplinePlayerMotorcycle::SetPath(Engine::VertexPath* path) {
    m_path = path;
    // Sampled at once, so closestPoint() belongs to the new path. With a null path the last point
    // stays.
    SamplePath();
}

void SplinePlayerMotorcycle::SamplePath(Engine::VertexPath* path) { SetPath(path); }

void SplinePlayerMotorcycle::SamplePath() {
    if (!m_path || !m_rigidbody) return;
    const float d = m_path->FastClosestDistance(m_rigidbody->Position()).distance;
    m_closestPoint = m_path->GetPathPointAtDistance(d);
}

void SplinePlayerMotorcycle::UpdateClosestPoint(float distance) {
    if (m_path) m_closestPoint = m_path->GetPathPointAtDistance(distance);
}

void SplinePlayerMotorcycle::Teleport(Engine::VertexPath* path, float pathDistance) {
    m_path = path;
    Teleport(pathDistance);
}

void SplinePlayerMotorcycle::Teleport(float pathDistance) {
    if (!m_path) return;
    // The stored point moves with the bike, so readers do not see the old place until the next
    // SamplePath. Velocity is left alone here; Reinitialize clears it.
    m_closestPoint = m_path->GetPathPointAtDistance(pathDistance);
    if (m_rigidbody) {
        m_rigidbody->SetPosition(m_closestPoint.position);
        m_rigidbody->SetRotation(Engine::Quaternion::LookRotation(m_closestPoint.direction, Engine::Vector3::Up()));
    }
    // A jump is no drive: crossing the seam by it counts no lap.
    SeedTrackDistance(m_closestPoint.distance);
}

void SplinePlayerMotorcycle::SeedTrackDistance(float distance) {
    m_prevFrameDistance = distance;
    _currentDistanceOnPath = distance;
    // The lap count is kept: on lap index 2 of a 1000 long path, distance 300 gives 2300.
    if (m_path) _passedDistanceFromTrackZero = m_path->Length() * static_cast<float>(_trackIndex) + distance;
}

void SplinePlayerMotorcycle::Update() {
    // A remote copy takes its forward speed from the body's motion here.
    if (IsRemoteCopy()) m_speed = LocalVelocity().z;
    if (!m_path) return;
    const float length = m_path->Length();
    const float d = m_path->GetClosestDistanceAlongPath(Position(), 0).distance;
    _currentDistanceOnPath = d;
    m_moveInForwardDir = m_prevFrameDistance < d;
    // A jump from the last tenth to the first is a lap forward: on a length of 1000, going from
    // 980 to 15 raises the index, and the total becomes 1015 instead of falling back to 15. The
    // opposite jump lowers it.
    if (m_prevFrameDistance > 0.9f * length && d < 0.1f * length) {
        ++_trackIndex;
        m_prevFrameDistance = d;
    } else if (m_prevFrameDistance < 0.1f * length && d > 0.9f * length) {
        --_trackIndex;
        m_prevFrameDistance = d;
    }
    _passedDistanceFromTrackZero = length * static_cast<float>(_trackIndex) + d;
    // Distances up to 1 are not stored here; a seam crossing has already stored its own above.
    if (d > 1.0f) m_prevFrameDistance = d;
}

// ---- gearbox mode, horn, respawn ----

void SplinePlayerMotorcycle::SetAutomaticGearboxMode(int32_t mode) {
    // Any mode is reduced to its sign, so 3 counts as 1. Acting only on a change keeps repeated
    // calls from requesting the same shift again.
    const int32_t sign = mode > 0 ? 1 : (mode < 0 ? -1 : 0);
    if (sign != m_automaticGearboxMode) {
        m_automaticGearboxMode = sign;
        ShiftGear(static_cast<int8_t>(sign));
    }
}

void SplinePlayerMotorcycle::Signal(bool active) {
    if (!m_signalSound) return;
    if (active)
        m_signalSound->Play();
    else
        m_signalSound->Stop();
}

void SplinePlayerMotorcycle::Reinitialize() {
    m_passedDistanceMeters = 0.0f;
    if (m_rigidbody) {
        m_rigidbody->SetVelocity(Engine::Vector3::Zero());
        m_rigidbody->SetAngularVelocity(Engine::Vector3::Zero());
        // A crash removed these constraints; without them the respawned bike could tip over.
        m_rigidbody->SetConstraints(m_defaultConstraints);
    }
    // The gearbox mode is kept, so HandleGearbox leaves neutral by itself once there is gas.
    m_gear = 0;
    m_turn = 0.0f;
    m_engineRPM = 0.0f;
    m_speed = 0.0f;
    m_gas = 0.0f;
    m_steerAngle = 0.0f;
    m_leanAngle = 0.0f;
    // Holds the bike until its controller sends the next brake value.
    SetBrake(1.0f);
    m_localVelocity = Engine::Vector3::Zero();
    const float baseBrake = BaseBrakeForce();
    for (const auto& reference : m_wheels) {
        IWheel* wheel = reference.TypedObject();
        if (!wheel) continue;
        // Replaces the weak brake that a crash leaves on the wheels.
        if (wheel->collider()) wheel->collider()->SetBrakeTorque(baseBrake);
        wheel->ApplyTorque(0.0f);
    }
    m_isCrushed = false;
    if (_particleSystemHit && _particleSystemHit->IsPlaying()) _particleSystemHit->Stop();
    if (m_deathAnalyticsSender) m_deathAnalyticsSender->ResetTimer();
    PauseDriftSound();
    // Measured from the body's position, so a Teleport must come before this call. The lap index
    // does not change.
    if (m_path) SeedTrackDistance(m_path->GetClosestDistanceAlongPath(Position(), 0).distance);
    // Raised last, so listeners such as OvertakeCollider see a fully reset bike.
    m_reinitialized.Raise();
}

IWheel* SplinePlayerMotorcycle::GetWheel(int32_t index) const {
    // An index out of range gives null, as can an unset wheel reference, so callers must check.
    if (index < 0 || index >= wheelCount()) return nullptr;
    return m_wheels[static_cast<size_t>(index)].TypedObject();
}

Engine::Vector3 SplinePlayerMotorcycle::velocity() const {
    return m_rigidbody ? m_rigidbody->Velocity() : Engine::Vector3::Zero();
}

Engine::Vector3 SplinePlayerMotorcycle::LocalVelocity() const {
    if (!m_rigidbody) return Engine::Vector3::Zero();
    // Turns the world velocity into the bike's own axes, where z is forward: a bike facing and
    // moving along world x at 20 has z = 20.
    return Engine::Quaternion::Inverse(m_rigidbody->Rotation()) * m_rigidbody->Velocity();
}

// ---- per frame ----

void SplinePlayerMotorcycle::Simulate(float deltaTime) {
    for (const auto& reference : m_wheels) {
        IWheel* wheel = reference.TypedObject();
        if (!wheel) continue;
        wheel->Roll(wheel->RPM() * 0.0277f * deltaTime);
        wheel->UpdateWheel(deltaTime);
    }
}

// ---- physics step ----

void SplinePlayerMotorcycle::PublishDriveDistance(float meters) {
    QuestsModule::Scripts::QuestsImplementations::DriveCertainDistance::DriveDistanceEvent e;
    e.distanceMeters = meters;
    QuestsModule::Scripts::Core::QuestsContext::EventBus().Invoke(e);
}

void SplinePlayerMotorcycle::UpdatePhysics(float deltaTime) {
    // Uses the speed from the previous step: 20 m/s over 0.02 s gives 0.4 m. Riding backwards
    // gives a negative distance.
    const float d = m_speed * deltaTime;
    m_passedDistanceMeters += d;
    PublishDriveDistance(d);
    if (!m_rigidbody) return;

    // Runs before the crash check, so that a crashed bike still eases its steering and lean back
    // to 0.
    HandleSteering(deltaTime);
    HandleStabilization(deltaTime);
    UpdateIsGrounded();

    if (m_isCrushed) {
        // With a 0.02 s step both values lose 2% of the remaining gap each time, so they fade out.
        // Gearbox and wheels are skipped.
        const float t = Engine::Mathf::Clamp01(deltaTime);
        m_speed = Engine::Mathf::Lerp(m_speed, 0.0f, t);
        m_engineRPM = Engine::Mathf::Lerp(m_engineRPM, m_config ? m_config->idleRPM() : 0.0f, t);
        return;
    }

    // Only a starting factor: HandleGearbox takes it by reference and multiplies it by torque and
    // ratios. The mass is read after UpdateIsGrounded has restored it.
    float force = m_gas / m_rigidbody->Mass();
    HandleGearbox(force, deltaTime);
    HandleWheels(force);
    m_localVelocity = LocalVelocity();
    // Read before HandleBrakeDrift, which compares it with its threshold.
    m_speed = m_localVelocity.z;
    HandleBrakeDrift(deltaTime);
}

void SplinePlayerMotorcycle::HandleSteering(float deltaTime) {
    if (m_isCrushed) {
        m_steerAngle = 0.0f;
        m_leanAngle = 0.0f;
    } else {
        // The curves are read in km/h while m_speed is in m/s: 20 becomes 72.
        const float kmh = m_speed * 3.6f;
        m_steerAngle = m_turnOverSpeedCurve.Evaluate(kmh) * m_turn;
        // The lean has the opposite sign to the turn when the curve is positive.
        m_leanAngle = -m_pitchOverSpeedCurve.Evaluate(kmh) * m_turn;
    }
    const float turnStep = Engine::Mathf::Clamp01(m_turnChangeSpeed * deltaTime);
    for (const auto& reference : m_wheels) {
        IWheel* wheel = reference.TypedObject();
        Engine::WheelCollider* collider = wheel ? wheel->collider() : nullptr;
        if (!collider) continue;
        // As the lean is opposite to the turn, subtracting it adds steering: steer 10, lean -20
        // and influence 0.1 give 12. A wheel with a turn influence of 0 stays straight.
        const float target = (m_steerAngle - m_leanAngle * m_leanInfluence) * wheel->TurnInfluence();
        collider->SetSteerAngle(Engine::Mathf::LerpUnclamped(collider->SteerAngle(), target, turnStep));
    }
    if (m_frontAxileHolder) {
        Engine::Vector3 euler = m_frontAxileHolder->LocalEulerAngles();
        // Euler angles can read back as 0 to 360; unwrapped, easing from 350 to 0 would swing the
        // long way round.
        euler.y = Engine::Mathf::LerpUnclamped(Extensions::WrapAngle(euler.y), m_steerAngle, turnStep);
        m_frontAxileHolder->SetLocalEulerAngles(euler);
    }
    if (m_graphicsHolder) {
        Engine::Vector3 euler = m_graphicsHolder->LocalEulerAngles();
        euler.z = Engine::Mathf::LerpUnclamped(Extensions::WrapAngle(euler.z), m_leanAngle,
                                               Engine::Mathf::Clamp01(m_pitchChangeSpeed * deltaTime));
        m_graphicsHolder->SetLocalEulerAngles(euler);
    }
}

void SplinePlayerMotorcycle::HandleStabilization(float deltaTime) {
    // A step of 0 would divide by zero below, and a crashed bike is allowed to fall.
    if (m_isCrushed || deltaTime <= 0.0f) return;
    const Engine::Vector3 up = m_rigidbody->Rotation() * Engine::Vector3::Up();
    // The cross product gives the axis back to upright, with the sine of the tilt as its length.
    // Divided by the step it is the spin that would right the bike at once: a tilt of 0.1 rad at
    // 0.02 s asks for about 5 rad/s.
    Engine::Vector3 wanted = Engine::Vector3::Cross(up, Engine::Vector3::Up()) / deltaTime;
    wanted.x *= 0.4f;
    // Only the difference from the present spin is applied, which also damps overshoot. The wanted
    // spin has no vertical part, so yaw is damped as well.
    const Engine::Vector3 torque = (wanted - m_rigidbody->AngularVelocity()) * m_rigidbody->Mass() * deltaTime;
    m_rigidbody->AddTorque(torque, Engine::ForceMode::Impulse);
}

void SplinePlayerMotorcycle::UpdateIsGrounded() {
    // One wheel on the ground is enough.
    m_isGrounded = false;
    for (const auto& reference : m_wheels)
        if (IWheel* wheel = reference.TypedObject(); wheel && wheel->IsGrounded()) m_isGrounded = true;
    if (m_rigidbody->Mass() != m_defaultMass) m_rigidbody->SetMass(m_defaultMass);
    if (!m_isGrounded) {
        Engine::Vector3 v = m_rigidbody->Velocity();
        // With no wheel on the ground, upward speed is removed, so bumps do not launch the bike;
        // falling is untouched.
        if (v.y > 0.0f) {
            v.y = 0.0f;
            m_rigidbody->SetVelocity(v);
        }
    }
}

void SplinePlayerMotorcycle::HandleGearbox(float& force, float deltaTime) {
    ENGINE_ASSERT(m_config != nullptr, "the gearbox runs on the vehicle's config");
    if (!m_config) {
        force = 0.0f;
        return;
    }
    const float idle = m_config->idleRPM();
    if (isGearShifting()) {
        // While a shift lasts, the engine falls towards idle and the wheels get no drive.
        m_engineRPM = Engine::Mathf::MoveTowards(m_engineRPM, idle, idle * deltaTime);
        force = 0.0f;
        return;
    }
    const float redline = IsBoostedSpeed ? BOOSTER_TORQUE : m_config->redlineRPM();
    // At this rate the engine crosses the whole range from idle to redline in one second: 1000 to
    // 9000 at 0.02 s moves 160 rpm.
    const float rpmStep = (redline - idle) * deltaTime;
    // The gear is fixed for this step, since ShiftGear may be called below.
    const int8_t gear = m_gear;
    if (gear == 0) {
        // Neutral is left only on gas above 0.1, upwards or into reverse by the sign of the mode;
        // mode 0 stays in neutral.
        if (m_automaticGearboxMode >= 1 && m_gas > 0.1f)
            ShiftGear(1);
        else if (m_automaticGearboxMode < 0 && m_gas > 0.1f)
            ShiftGear(-1);
        m_engineRPM = Engine::Mathf::MoveTowards(m_engineRPM, idle, rpmStep);
        force = 0.0f;
        return;
    }
    const GearboxGear* entry = nullptr;
    if (!m_config->GetGear(gear, entry)) {
        force = 0.0f;
        return;
    }
    float wheelRpm = 0.0f;
    int32_t motored = 0;
    for (const auto& reference : m_wheels) {
        IWheel* wheel = reference.TypedObject();
        if (!wheel || !wheel->IsMotored()) continue;
        wheelRpm += wheel->RPM();
        ++motored;
    }
    // The average over the driven wheels; with none, idle stands in and avoids a division by zero.
    wheelRpm = motored > 0 ? wheelRpm / static_cast<float>(motored) : idle;
    const float ratio = entry->ratio();
    const float multiplier = m_config->gearRatioMultiplier();
    float target = wheelRpm * ratio * multiplier;
    // Below idle the target is pulled halfway up, so a slow wheel does not drag the engine down to
    // its own speed: 750 with an idle of 1000 gives 875.
    if (target < idle) target = (target + idle) * 0.5f;
    m_engineRPM = Engine::Mathf::MoveTowards(m_engineRPM, target, rpmStep);

    if (target > redline) {
        // Beyond the redline the torque is negated and works against the gear. The return also
        // skips the shift checks.
        force *= ratio * -m_config->EvaluateTorque(m_engineRPM) * multiplier;
        return;
    }
    // With 7 gears in the config, one of them reverse, the highest forward gear is 5.
    const int32_t highestForward = m_config->gearCount() - m_config->reverseGearCount() - 1;
    if (m_engineRPM > entry->upShiftRPM() && gear < highestForward) ShiftGear(static_cast<int8_t>(gear + 1));
    if (m_engineRPM < entry->downShiftRPM() && gear > -m_config->reverseGearCount())
        ShiftGear(static_cast<int8_t>(gear - 1));
    // Uses the ratio of the gear the step began with, even if a shift was just requested.
    const float torque = IsBoostedSpeed ? ratio * BOOSTER_TORQUE : m_config->EvaluateTorque(m_engineRPM) * ratio;
    force *= torque * multiplier;
}

void SplinePlayerMotorcycle::HandleWheels(float force) {
    // Any brake above 0 cuts the drive completely, so a brake value that never returns to exactly
    // 0 would keep the bike from pulling away.
    const float drive = m_brake > 0.0f ? 0.0f : force;
    const float brake = BaseBrakeForce() * m_brake;
    for (const auto& reference : m_wheels) {
        IWheel* wheel = reference.TypedObject();
        // A wheel in the air keeps the torque and brake it was last given.
        if (!wheel || !wheel->IsGrounded()) continue;
        if (wheel->IsMotored()) wheel->ApplyTorque(drive);
        wheel->ApplyBrake(brake * wheel->BrakeInfluence());
    }
}

void SplinePlayerMotorcycle::HandleBrakeDrift(float deltaTime) {
    const BrakeDriftSettings& s = m_brakeDriftSettings;
    if (m_brake > 0.01f && m_isGrounded && m_speed > s.SpeedThreshold) {
        // One looping sound is created on the first drift, then paused and resumed. Its volume is
        // therefore read only at creation.
        if (_brakeDriftSound.IsEmpty())
            _brakeDriftSound = PlayFx(DRIFT_SOUND, SavedFxVolume() * 0.6f, true);
        else if (_brakeDriftSound.IsPaused())
            _brakeDriftSound.Pause(false);
        // Goes from 0 at the threshold to 1 at DriftIntensityFactor, which must be the larger:
        // with 10 and 30, a speed of 20 gives 0.5.
        const float t =
            Engine::Mathf::Clamp01((m_speed - s.SpeedThreshold) / (s.DriftIntensityFactor - s.SpeedThreshold));
        // MinTurnFactor lets the bike slide a little even when braking straight. A maximum of 30,
        // t of 0.5 and turn of 0.6 give 9 degrees.
        const float angle = s.MaxDriftAngle * t * Engine::Mathf::Max(s.MinTurnFactor, Engine::Mathf::Abs(m_turn));
        m_brakeDriftAngle = m_turn >= 0.0f ? angle : -angle;
    } else {
        PauseDriftSound();
        m_brakeDriftAngle = 0.0f;
    }
    if (m_graphicsHolder) {
        Engine::Vector3 euler = m_graphicsHolder->LocalEulerAngles();
        const float yaw = Extensions::WrapAngle(euler.y);
        // Only the visual node's yaw follows the drift, by the shorter way round; the body keeps
        // its heading. HandleSteering writes z on the same node, so each must keep the other's
        // axis.
        euler.y = yaw + Engine::Mathf::DeltaAngle(yaw, m_brakeDriftAngle) *
                            Engine::Mathf::Clamp01(s.DriftRecoverySpeed * deltaTime);
        m_graphicsHolder->SetLocalEulerAngles(euler);
    }
}

void SplinePlayerMotorcycle::PauseDriftSound() {
    if (!_brakeDriftSound.IsEmpty() && !_brakeDriftSound.IsPaused()) _brakeDriftSound.Pause(true);
}

// ---- contacts ----

void SplinePlayerMotorcycle::OnCollisionEnter(const Engine::Collision& collision) {
    if (m_isCrushed) return;
    const Engine::Vector3 impulse = collision.impulse();
    // Compares squares to avoid a root: a threshold of 5 is tested as 25.
    if (impulse.SqrMagnitude() > m_kickImpulseThreshold * m_kickImpulseThreshold) {
        if (_GOD || IsRemoteCopy()) return;
        if (m_rigidbody)
            m_rigidbody->SetConstraints(m_rigidbody->Constraints() & ~m_defaultConstraints);
        m_isCrushed = true;
        m_speed = 0.0f;
        // A tenth of the normal brake lets the wreck roll on instead of stopping dead: 1000
        // becomes 100.
        const float brake = BaseBrakeForce() * 0.1f;
        for (const auto& reference : m_wheels)
            if (IWheel* wheel = reference.TypedObject(); wheel && wheel->collider())
                wheel->collider()->SetBrakeTorque(brake);
        PlayFx(CRASH_SOUND, 1.0f, false).Volume(FX_VOLUME);
        if (m_deathAnalyticsSender) m_deathAnalyticsSender->SendDeathAnalytics(collision.gameObject());
        const float mass = m_rigidbody ? m_rigidbody->Mass() : 1.0f;
        // Listeners get the current velocity plus the speed change from the hit: an impulse of 600
        // on a mass of 200 adds 3. It is raised after the crash state is set, since a listener may
        // respawn the bike.
        m_crushed.Raise(velocity() + impulse / mass);
    } else if (!Tavro::Audio::AudioControllerBase::IsSoundPlaying(HIT_SOUND)) {
        PlayFx(HIT_SOUND, 1.0f, false).Volume(FX_VOLUME);
    }
    PauseDriftSound();
}

void SplinePlayerMotorcycle::OnCollisionStay(const Engine::Collision& collision) {
    if (!_particleSystemHit) return;
    const Engine::Collider* other = collision.collider();
    const bool ignored = other && other->GetComponent<Maps::IgnoreSparksCollider>() != nullptr;
    // The contact count is tested first because GetContact(0) needs at least one contact.
    if (collision.contactCount() > 0 && m_gas > 0.0f && !m_isCrushed && !ignored) {
        _particleSystemHit->transform()->SetPosition(collision.GetContact(0).point);
        _particleSystemHit->Play();
    } else {
        _particleSystemHit->Stop();
    }
}

void SplinePlayerMotorcycle::OnCollisionExit(const Engine::Collision& /*collision*/) {
    // Leaving one collider stops the sparks even if another still touches; the next
    // OnCollisionStay starts them again.
    if (_particleSystemHit && _particleSystemHit->IsPlaying()) _particleSystemHit->Stop();
}

// Without a config the base brake is 0, so the bike's brakes do nothing.
float SplinePlayerMotorcycle::BaseBrakeForce() const { return m_config ? m_config->baseBrakeForce() : 0.0f; }

}  // namespace Game::Scripts::Vehicles

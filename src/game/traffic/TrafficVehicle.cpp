/*
 * Drives one car along a road path through its rigidbody, tracking a distance along the path and a
 * sideways offset from its centre. InitializeOnPath has to come first: until then SamplePath
 * returns early and UpdatePhysics only zeroes the speed. SamplePath measures how far the body is
 * from its lane point and leaves a corrective velocity in m_deltaVelocity; UpdatePhysics adds it
 * to the driving velocity and advances the distance. ChangeLine glides the offset with a tween
 * that SamplePath picks up through m_centerOffset, and OnDisable ends tweens and headlight flash
 * so that nothing carries over into the next placement.
 */
#include "game/traffic/TrafficVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/common/extensions/tweenextensions/TweenExtensions.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/common/playerprogress/SavedFxVolume.h"
#include "game/levels/TimeScaleController.h"
#include "game/settings/GraphicSettings.h"
#include "game/settings/SettingEnum.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/Wheel.h"

namespace Game::Scripts::Traffic {
namespace {
using ExtensionsSpace::TweenExtensions;
using Engine::Vector3;

// Lengths below this count as zero, so a nearly still body is never divided by its own tiny speed.
constexpr float kMinLength = 1e-5f;
constexpr float kBrakeLightsThreshold = 0.05f;

// NaN counts as 0 too.
float NotNegative(float value) { return value > 0.0f ? value : 0.0f; }

}  // namespace

// False as well when there are no current graphic settings.
bool ReduceTrafficLights() {
    const auto* settings = Settings::CurrentGraphicSettings();
    return settings && settings->GetSetting(Settings::SettingEnum::ReduceTrafficLights) != 0;
}

Vector3 TrafficVehicle::velocity() const { return m_rigidbody ? m_rigidbody->Velocity() : Vector3::Zero(); }

float TrafficVehicle::brakeForce() const { return m_config ? m_config->baseBrakeForce() : 1.0f; }

bool TrafficVehicle::isChangingLines() const { return TweenExtensions::IsActiveTween(m_changeLineTween); }

// Null for an index out of range, so callers have to check the result.
Vehicles::Wheel* TrafficVehicle::GetWheel(int32_t index) const {
    if (index < 0 || index >= wheelCount()) return nullptr;
    return m_wheels[static_cast<size_t>(index)].Get();
}

// ---- Inputs ----

void TrafficVehicle::SetGas(float value) { m_gas = NotNegative(value); }

void TrafficVehicle::SetBrake(float value) {
    m_brake = NotNegative(value);
    // Tests the stored value, not the argument: a negative or NaN input has become 0 by now and
    // turns the lights off.
    if (m_brake >= kBrakeLightsThreshold)
        EnableBrakeLights();
    else
        DisableBrakeLights();
}

void TrafficVehicle::SetTurn(float value) { m_turn = value; }

// Keeps the direction the body is moving in and replaces only the magnitude. A body at rest has no
// direction to keep, so the node's forward is used.
void TrafficVehicle::SetSpeed(float speed) {
    m_speed = speed;
    if (!m_rigidbody) return;
    const Vector3 v = m_rigidbody->Velocity();
    const Vector3 direction = v.x == 0.0f && v.y == 0.0f && v.z == 0.0f ? transform()->Forward() : v.Normalized();
    m_rigidbody->SetVelocity(direction * speed);
}

// ---- Placement ----

void TrafficVehicle::InitializeOnPath(const RoadLane& lane, float pathDistance, const Vector3& position,
                                      const Engine::Quaternion& rotation, bool isReversed) {
    SetLane(lane);
    m_pathDistance = pathDistance;
    m_directionMultiplier = isReversed ? -1.0f : 1.0f;
    // Already the driving heading, so UpdatePhysics turns on from the placed pose instead of from
    // the heading of an earlier placement.
    m_pathDirection = rotation * Vector3::Forward();
    ENGINE_ASSERT(m_path != nullptr, "a traffic car is placed on the path it was given");
    int32_t next = 0;
    // The modulo wraps past the last vertex: with 10 points and closest vertex 9, next is 0.
    if (m_path && m_path->NumPoints() > 0)
        next = (m_path->GetClosestVertexIndexAtDistance(pathDistance) + 1) % m_path->NumPoints();
    m_expectedPoint = Engine::PathPoint{position, m_pathDirection, pathDistance, next};
    transform()->SetPositionAndRotation(position, rotation);
    // The body reads its pose from the node only at the next step; tracking before then must see the new place.
    if (m_rigidbody) {
        m_rigidbody->SetPosition(position);
        m_rigidbody->SetRotation(rotation);
    }
    // A correction left from the previous place would push the car sideways here.
    m_deltaVelocity = Vector3::Zero();
    m_initialized = true;
    // Stays true until the first lane change completes or the car is disabled. The event comes
    // last, so listeners see a fully placed car.
    _initialyzedOnPathNow = true;
    OnInitialyzeOnPath.Raise(static_cast<Vehicles::IVehicle*>(this));
}

// Moves the offset at once, whereas ChangeLine lets it glide.
void TrafficVehicle::SetLane(const RoadLane& lane) {
    m_currentLane = lane;
    m_centerOffset = lane.offsetFromCenter;
}

// ---- Physics step ----

void TrafficVehicle::SamplePath() {
    if (!m_initialized || !m_path) return;
    ENGINE_ASSERT(m_rigidbody != nullptr, "a traffic car moves on its own rigidbody");
    if (!m_rigidbody) return;
    m_expectedPoint = m_path->GetPathPointAtDistance(m_pathDistance);
    const Vector3& d = m_expectedPoint.direction;
    const Vector3 v = m_rigidbody->Velocity();
    const float bodySpeed = v.Magnitude();
    const Vector3 u = bodySpeed < kMinLength ? Vector3::Zero() : v / bodySpeed;
    const Vector3 delta = SidewaysPosition(m_expectedPoint, m_centerOffset) - m_rigidbody->Position();

    // Pulls the path distance back to where the body really is. With multiplier 1, a body 2 m
    // behind its lane point gives along = 2, and distance 100 becomes 98. Against the path the
    // multiplier flips the sign, so the distance grows instead. The clamp limits one correction to
    // the size of m_speed.
    const float along = Engine::Mathf::Clamp(m_directionMultiplier * Vector3::Dot(delta, u), -m_speed, m_speed);
    m_pathDistance -= along;

    const Vector3 right(d.z, d.y, -d.x);
    const Vector3 lateral = delta.Magnitude() < kMinLength ? Vector3::Zero() : right * Vector3::Dot(delta, right);
    // The gap in metres is used directly as a velocity: on a level path, 0.5 m off the lane gives
    // 0.5 m/s back towards it.
    m_deltaVelocity = lateral + Vector3::Up() * delta.y;
}

void TrafficVehicle::UpdatePhysics(float deltaTime) {
    if (!m_initialized || !m_rigidbody || !m_path) {
        m_speed = 0.0f;
        return;
    }
    const Vector3 v = m_rigidbody->Velocity();
    // The horizontal correction is taken out so that steering back to the lane does not count as
    // driving speed.
    float speed = Vector3(v.x - m_deltaVelocity.x, v.y, v.z - m_deltaVelocity.z).Magnitude();
    const float force = m_config ? (m_gas * m_config->basePower() - m_config->baseBrakeForce() * m_brake) * deltaTime
                                 : m_currentLane.speedRange.x * (m_gas - m_brake) * deltaTime;
    // With gas 1, base power 5000, mass 1000 and a step of 0.02 s the speed rises by 0.1. The
    // floor at 0 keeps braking from turning into reversing.
    speed = std::max(0.0f, speed + force / m_rigidbody->Mass());

    const Vector3 desired = (m_additionalRotation * m_expectedPoint.direction) * m_directionMultiplier;
    const float turn = Engine::Mathf::Clamp(m_turnSpeed * deltaTime, 0.0f, 1.0f);
    const Vector3 oldHeading = m_pathDirection;
    m_pathDirection = (oldHeading + (desired - oldHeading) * turn).Normalized();
    // Opposite headings can cancel out to zero, which gives no rotation to look along.
    if (m_pathDirection.SqrMagnitude() > 0.0f)
        m_rigidbody->SetRotation(Engine::Quaternion::LookRotation(m_pathDirection));

    const float length = m_path->Length();
    if (length > 0.0f) {
        // Wraps both ways on a path of 1000: 999.5 plus 1 gives 0.5, and 0.5 minus 1 gives 999.5.
        // The next line catches a result rounded up to the length itself.
        m_pathDistance = Engine::Mathf::Repeat(m_pathDistance + speed * deltaTime * m_directionMultiplier, length);
        if (m_pathDistance >= length) m_pathDistance = 0.0f;
    }

    // A sharp heading change slows the car for this step.
    const float k = Vector3::Dot(oldHeading.Normalized(), m_pathDirection);
    // k is the cosine of the turn, so 60 degrees halves the driving velocity. m_speed keeps the
    // uncut value, but the next call starts from the body's velocity.
    m_rigidbody->SetVelocity(m_deltaVelocity + m_pathDirection * (speed * k));
    m_speed = speed;
}

void TrafficVehicle::UpdateAdditionalRotation(float value) {
    // The swing shrinks as speed grows: value 1 adds 90 degrees at standstill, about 33 at speed
    // 10 and about 12 at 20.
    const float degrees = m_turn + value * 90.0f / std::exp(0.1f * m_speed);
    m_additionalRotation = Engine::Quaternion::AngleAxis(degrees, Vector3::Up());
}

// ---- Lane change ----

void TrafficVehicle::ChangeLine(const RoadLane& lane) {
    if (lane.index == m_currentLane.index) return;
    float side = static_cast<float>(m_currentLane.index - lane.index) * m_directionMultiplier;
    if (lane.reversed) side = -side;
    if (side > 0.0f)
        EnableLeftTurnLights();
    else
        EnableRightTurnLights();
    // The target counts as the current lane from here on, while the offset is still gliding.
    // Asking for the same lane again therefore returns early and leaves the glide alone.
    m_currentLane = lane;

    TweenExtensions::KillIfValid(m_changeLineTween);
    // Starts from the offset reached so far, so a change that interrupts another one does not
    // jump. A 3.5 m shift at glide speed 1.75 takes 2 s.
    const float from = m_centerOffset;
    const float to = lane.offsetFromCenter;
    // A non-positive glide speed would never arrive: the car then jumps once the delay is over.
    const float duration = m_changeLineSpeed > 0.0f ? std::fabs(to - from) / m_changeLineSpeed : 0.0f;
    Engine::Ref<TrafficVehicle> self(this);
    m_changeLineTween = Engine::Tweens::Virtual(from, to, duration,
                                                [self](float value) {
                                                    // The car may be gone before the tween ends, hence
                                                    // the check in both callbacks.
                                                    if (auto* car = self.Get()) car->UpdateCenterOffset(value);
                                                })
                            .SetEase(m_changeLineEase)
                            .SetDelay(m_changeLineDelay)
                            .SetRecyclable()
                            .OnComplete([self] {
                                if (auto* car = self.Get()) car->OnChangeLineComplete();
                            });
}

void TrafficVehicle::OnChangeLineComplete() {
    // Cleared before the event is raised: a listener may call ChangeLine again, and clearing
    // afterwards would lose the new tween's handle.
    m_changeLineTween = Engine::Tween();
    DisableAndClearLights();
    _initialyzedOnPathNow = false;
    OnCompletePath.Raise(static_cast<Vehicles::IVehicle*>(this));
}

// ---- Headlight flash ----

void TrafficVehicle::Blink(int32_t loops) {
    StopBlinking();
    if (loops <= 0) return;  // no flash, so no reduced-lights ending either
    m_blinkRoutine = StartRoutine(BlinkRoutine(loops));
}

void TrafficVehicle::StopBlinking() {
    if (m_blinkRoutine.IsRunning()) StopRoutine(m_blinkRoutine);
    m_blinkRoutine = Engine::RoutineHandle();
}

// Each loop shows the opposite of the starting state and then the starting state, so Blink(2) with
// the lights off gives on, off, on, off. A blink time of 0 or less makes each phase last one
// frame.
Engine::Routine TrafficVehicle::BlinkRoutine(int32_t loops) {
    // The base operations: the overridden ones would stop this flash.
    auto headlights = [this](bool on) {
        if (on)
            Vehicle::EnableFrontCloseLights();
        else
            Vehicle::DisableFrontCloseLights();
    };
    const bool wasOn = (m_lightState & Vehicles::LightBits(Vehicles::VehicleLightType::FrontClose)) != 0;
    for (int32_t i = 0; i < loops; ++i) {
        headlights(!wasOn);
        if (m_blinkTime > 0.0f)
            co_await Engine::WaitSeconds(m_blinkTime);
        else
            co_await Engine::NextFrame{};
        headlights(wasOn);
        if (m_blinkTime > 0.0f)
            co_await Engine::WaitSeconds(m_blinkTime);
        else
            co_await Engine::NextFrame{};
    }
    // With reduced lights the flash ends dark even if the headlights were on before.
    if (ReduceTrafficLights()) Vehicle::DisableFrontCloseLights();
}

void TrafficVehicle::EnableFrontCloseLights() {
    // Otherwise the flash's next phase would overwrite the state requested here.
    StopBlinking();
    Vehicle::EnableFrontCloseLights();
}

void TrafficVehicle::DisableFrontCloseLights() {
    StopBlinking();
    Vehicle::DisableFrontCloseLights();
}

// ---- Frame and lifecycle ----

void TrafficVehicle::Update() {
    if (!m_sound) return;
    auto* timeScale = Levels::TimeScaleController::Instance();
    if (timeScale && timeScale->IsTimeFrozen())
        m_sound->Pause();
    else
        m_sound->UnPause();
    // Speed scaled to 0..1 blends both volume and pitch: at x = 0.5 a volume range of 0.2 to 0.6
    // gives 0.4, then scaled by the effects volume.
    const float x = Engine::Mathf::Clamp01(m_speed * m_speedMultiplier);
    const float fx = Engine::Mathf::Clamp01(Common::PlayerProgress::SavedFxVolume());
    m_sound->SetVolume(fx * (m_volumeMin + x * (m_volumeMax - m_volumeMin)));
    m_sound->SetPitch(m_pitchMin + x * (m_pitchMax - m_pitchMin));
}

void TrafficVehicle::OnDisable() {
    Vehicle::OnDisable();
    StopBlinking();
    // A glide left running would keep moving the offset after the car is placed on another lane.
    TweenExtensions::KillIfValid(m_changeLineTween);
    m_changeLineTween = Engine::Tween();
    TweenExtensions::KillIfValid(m_additionalRotationTween);
    m_additionalRotationTween = Engine::Tween();
    m_additionalRotation = Engine::Quaternion::Identity();
    DisableTailLights();
    _initialyzedOnPathNow = false;
}

void TrafficVehicle::OnDestroy() {
    TweenExtensions::KillIfValid(m_changeLineTween);
    TweenExtensions::KillIfValid(m_additionalRotationTween);
    Vehicle::OnDestroy();
}

}  // namespace Game::Scripts::Traffic

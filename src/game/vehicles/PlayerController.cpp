/*
 * Feeds player input to the bound vehicle and follows its state. The setters only store expected
 * values; HandleInput eases the real inputs towards them and hands them on, in Update or, for the
 * Child control type, in FixedUpdate. FixedUpdate samples the road path before stepping the
 * physics, and CheckBackwardMovement later reads that sampled point every frame. m_playerState
 * gates the input: a crash sets Kicked, which stops it until ReinitializeVehicle or SetVehicle
 * sets UserInput again.
 */
#include "game/vehicles/PlayerController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/VertexPath.h"
#include "game/netcode/NetworkView.h"
#include "game/traffic/RoadLayout.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"

namespace Game::Scripts::Vehicles {
namespace {

using Engine::Mathf;

// The eased brake approaches 0 without quite reaching it, and the motorcycle cuts its drive for
// any brake above 0. The dead zone turns the remainder into a real 0, so that the bike can pull
// away after the brake is released.
constexpr float kBrakeDeadZone = 0.05f;
constexpr float kShiftTurnLimit = 0.25f;

// previous - current on a closed path of the given length, wrapped into (-length / 2, length / 2], so a step
// across the path's zero point counts as the short way round.
float LoopedDifference(float previous, float current, float length) {
    // On a closed path of length 1000, going from 5 back to 995 gives -990, which wraps to 10: ten
    // units backwards. Moving forward gives a negative result.
    float difference = previous - current;
    if (length <= 0.0f) return difference;
    float half = length * 0.5f;
    // Correcting by one length is enough because both distances lie on the same lap, so they
    // differ by at most one length.
    if (difference > half)
        difference -= length;
    else if (difference <= -half)
        difference += length;
    return difference;
}

}  // namespace

float PlayerController::SetTurnSpeedTime(float time) {
    m_turnSpeedTime = time;
    return m_turnSpeedTime;
}

void PlayerController::SetCurrentPath(Engine::VertexPath* path) {
    // Stored even without a vehicle; FixedUpdate hands it to whichever vehicle is bound later.
    m_path = path;
    if (ISplinePlayerVehicle* bound = vehicle()) bound->SamplePath(path);
}

void PlayerController::SetVehicle(ISplinePlayerVehicle* newVehicle) {
    if (ISplinePlayerVehicle* old = vehicle()) {
        // The old vehicle is released before m_vehicle changes, as vehicle() reads that reference.
        // It is left braked, without gas or turn and in gearbox mode 0, so it does not keep
        // driving on its last inputs.
        old->crushed().Remove(Engine::Action<Engine::Vector3>::Bind(this, &PlayerController::OnVehicleCrushed));
        old->SetGas(0.0f);
        old->SetBrake(1.0f);
        old->SetTurn(0.0f);
        old->SetAutomaticGearboxMode(0);
    } else if (newVehicle) {
        // A replacing vehicle gets its mode from the caller, after this.
        newVehicle->SetAutomaticGearboxMode(m_gearboxInput);
    }
    m_vehicle.SetTypedObject(newVehicle);
    if (newVehicle) {
        newVehicle->crushed().Add(Engine::Action<Engine::Vector3>::Bind(this, &PlayerController::OnVehicleCrushed));
        m_playerState = PlayerState::UserInput;
    } else {
        m_playerState = PlayerState::None;
    }
}

void PlayerController::SetAutomaticGearboxMode(int32_t mode) {
    if (ISplinePlayerVehicle* bound = vehicle()) bound->SetAutomaticGearboxMode(mode);
    // Kept even when no vehicle is bound, for SetVehicle to apply.
    m_gearboxInput = mode;
}

void PlayerController::ClearInputs() {
    // Both the eased and the expected values are cleared; with the expected ones left, HandleInput
    // would ease straight back to the old input.
    m_gasInput = m_expectedGasInput = 0.0f;
    m_brakeInput = m_expectedBrakeInput = 0.0f;
    m_turnInput = m_expectedTurnInput = 0.0f;
}

void PlayerController::ReinitializeVehicle() {
    ISplinePlayerVehicle* bound = vehicle();
    if (!bound) return;
    ClearInputs();
    m_playerState = PlayerState::UserInput;
    if (Netcode::NetworkView::InRoom()) {
        // PENDING(RealtimeRoom): every online respawn placer among the children (ReinitialyzeBase) gets
        // TryTeleport(vehicle); the one matching the room's game type places the bike.
    } else if (m_path) {
        // The bike is placed before Reinitialize, which measures its path distance from the new
        // position.
        bound->Teleport(m_path, Engine::Random::Global().Value() * m_path->Length());
    } else {
        Engine::Log::Error("PlayerController: no road path to respawn the vehicle on; it stays where it is.", this);
    }
    bound->Reinitialize();
    m_reinitialized.Raise();
}

SplinePlayerMotorcycle* PlayerController::splinePlayerMotorcycle() const {
    ISplinePlayerVehicle* bound = vehicle();
    return bound ? bound->splinePlayerMotorcycle() : nullptr;
}

void PlayerController::Update() {
    ISplinePlayerVehicle* bound = vehicle();
    if (!bound) return;
    float dt = Engine::Time::DeltaTime();
    // Exactly one of Update and FixedUpdate handles input for a given control type. Child is left
    // to the fixed step, where SideShift places the body on its path.
    if (CurrentControlType != ControlType::Child) HandleInput(*bound, dt);
    bound->Simulate(dt);
    CheckBackwardMovement(*bound);
}

void PlayerController::FixedUpdate() {
    ISplinePlayerVehicle* bound = vehicle();
    if (!bound) return;
    float dt = Engine::Time::FixedDeltaTime();
    if (CurrentControlType == ControlType::Child) HandleInput(*bound, dt);
    // Sampled before the step, so that closestPoint() follows the current road path even after
    // m_path was changed directly.
    bound->SamplePath(m_path);
    bound->UpdatePhysics(dt);
}

void PlayerController::HandleInput(ISplinePlayerVehicle& bound, float dt) {
    if (m_playerState != PlayerState::UserInput) return;
    // A share of the remaining gap, not a fixed step: with 0.2 s and a dt of 0.02 it is 0.1, so
    // gas heading for 1 goes 0.1, 0.19, 0.271. Taking the larger of time and dt limits the share
    // to 1.
    float pedal = dt / std::max(m_pedalPressTime, dt);
    float turnRate = dt / std::max(m_turnSpeedTime, dt);
    // Falling gas is slower: a share of 0.1 becomes 0.033 at the default factor.
    float gasRate = m_gasInput > m_expectedGasInput ? pedal * m_gasDecelerationSpeed : pedal;
    m_gasInput += (m_expectedGasInput - m_gasInput) * Mathf::Clamp01(gasRate);
    m_brakeInput += (m_expectedBrakeInput - m_brakeInput) * Mathf::Clamp01(pedal);
    m_turnInput += (m_expectedTurnInput - m_turnInput) * Mathf::Clamp01(turnRate);

    // Without a vehicle config the inputs are scaled by the default config's values, and the
    // control type's side shift is skipped.
    if (!bound.config()) {
        if (!m_defultConfig) {
            Engine::Log::Error("PlayerController: the vehicle has no config and no default config is set.", this);
            return;
        }
        bound.SetGas(Mathf::Clamp01(m_gasInput) * m_defultConfig->basePower());
        bound.SetBrake(Mathf::Clamp01(m_brakeInput) * m_defultConfig->baseBrakeForce());
        bound.SetTurn(Mathf::Clamp(m_turnInput, -kShiftTurnLimit, kShiftTurnLimit) * m_defultConfig->baseHandling());
        return;
    }
    bound.SetGas(Mathf::Clamp01(m_gasInput));
    bound.SetBrake(m_brakeInput > kBrakeDeadZone ? std::min(m_brakeInput, 1.0f) : 0.0f);
    bound.SetTurn(Mathf::Clamp(m_turnInput, -1.0f, 1.0f));
    switch (CurrentControlType) {
        case ControlType::DefaultPhysics:
            SideShift(bound, 0.0f);
            break;
        case ControlType::PhysicsWithShift:
            // Replaces the wider turn set above. The shift still uses the full m_turnInput, so
            // steering beyond 0.25 moves the bike sideways instead of turning it more.
            bound.SetTurn(Mathf::Clamp(m_turnInput, -kShiftTurnLimit, kShiftTurnLimit));
            SideShift(bound, m_turnInput * _shiftMultiplyer);
            break;
        case ControlType::Child:
            bound.SetTurn(Mathf::Clamp(m_turnInput, -kShiftTurnLimit, kShiftTurnLimit));
            SideShift(bound, m_turnInput * _shiftMultiplyerv2);
            break;
    }
}

void PlayerController::SideShift(ISplinePlayerVehicle& bound, float side) {
    Engine::Rigidbody* body = bound.rigidbody();
    if (!body) return;
    switch (CurrentControlType) {
        case ControlType::DefaultPhysics:
            // Undoes the freeze that Child leaves on the body when the control type is switched.
            body->SetFreezeRotation(false);
            break;
        case ControlType::PhysicsWithShift:
            body->SetFreezeRotation(false);
            body->SetVelocity(body->Velocity() + bound.transform()->Right() * side);
            break;
        case ControlType::Child: {
            // The offset adds up over the steps and stops at the edge: 8.3 plus 0.45 is held at
            // 8.5.
            sideShift = Mathf::Clamp(sideShift + side, -kMaxSideShift, kMaxSideShift);
            Engine::Vector3 velocity = body->Velocity() + bound.transform()->Right() * side;
            velocity.y = 0.0f;
            body->SetVelocity(velocity);
            if (!m_childPath) break;
            // The body's own travel decides how far along the path it is; the stored offset then
            // decides where it sits across it.
            Engine::PathDistance closest = m_childPath->FastClosestDistance(body->Position());
            Engine::PathPoint point = m_childPath->GetPathPointAtDistance(closest.distance);
            Engine::Transform* node = body->transform();
            node->SetLocalPosition(Traffic::SidewaysPosition(point, sideShift));
            node->SetLocalRotation(Engine::Quaternion::LookRotation(point.direction));
            body->SetFreezeRotation(true);
            break;
        }
    }
}

void PlayerController::CheckBackwardMovement(ISplinePlayerVehicle& bound) {
    // A vehicle that is not the motorcycle has no crashed flag: its relayed crash (Kicked, which lasts until the
    // respawn, as the crash does) stands for it.
    SplinePlayerMotorcycle* bike = bound.splinePlayerMotorcycle();
    if (bike ? bike->Crushed() : m_playerState == PlayerState::Kicked) {
        m_isBackwardGoing.SetValue(false);
        return;
    }
    // This is the point from the last SamplePath, so it can be one physics step old.
    const Engine::PathPoint& closest = bound.closestPoint();
    float distance = closest.distance;
    Engine::Vector3 forward = bound.transform()->Forward();
    // Facing against the road sets the flag, even at standstill; only movement adds to the
    // distance.
    if (Engine::Vector3::Dot(closest.direction, forward) < 0.0f) {
        m_isBackwardGoing.SetValue(true);
        Engine::VertexPath* path = bound.path();
        // A length of 0 makes LoopedDifference skip the wrap, as an open path has no seam.
        float length = path && path->IsClosed() ? path->Length() : 0.0f;
        m_backwardDistance += LoopedDifference(m_previousDistance, distance, length);
        if (m_backwardDistance >= BACKWARD_DISTANCE_THRESHOLD) {
            m_isBackwardGoing.SetValue(false);
            m_backwardDistance = 0.0f;
            // State is settled before the event is raised, so a handler may respawn the bike. If
            // the bike still faces backwards next frame, a new 50 units begin.
            m_previousDistance = distance;
            OnBackwardMovementRecorded.Raise();
            return;
        }
    } else {
        m_isBackwardGoing.SetValue(false);
        // Turning to face forward forgets the distance, so separate short stretches do not add up.
        m_backwardDistance = 0.0f;
    }
    m_previousDistance = distance;
}

void PlayerController::OnVehicleCrushed(Engine::Vector3 velocity) {
    // Set before the event is raised: a handler that respawns at once sets UserInput, and that
    // must not be overwritten.
    m_playerState = PlayerState::Kicked;
    ClearInputs();
    m_crushed.Raise(velocity);
}

}  // namespace Game::Scripts::Vehicles

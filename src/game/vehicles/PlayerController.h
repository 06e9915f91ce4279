#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/math/Vector3.h"
#include "game/observable/ObservableValue.h"
#include "game/utils/EngineObjectReference.h"
#include "game/vehicles/ISplinePlayerVehicle.h"

namespace Engine {
class VertexPath;
}

namespace Game::Scripts::Vehicles {

class VehicleConfigBase;

enum class ControlType : int32_t { DefaultPhysics = 0, PhysicsWithShift = 1, Child = 2 };

enum class PlayerState : int32_t { None = 0, Idle = 1, UserInput = 2, Kicked = 3 };

// Drives the bound player vehicle: eases the raw pedal and turn inputs into it, steps its physics in the fixed
// step and its visuals every frame, watches for riding against the road path, relays its crash and respawns it.
class PlayerController : public Engine::Behaviour {
public:
    // Before the tilt sender and before the bike's own path tracking.
    static constexpr int kExecutionOrder = -100;
    static constexpr float BACKWARD_DISTANCE_THRESHOLD = 50.0f;  // path units
    static constexpr float kMaxSideShift = 8.5f;

    // Editor fields.
    Engine::VertexPath* m_path = nullptr;  // the level's road path
    Utils::EngineObjectReference<ISplinePlayerVehicle> m_vehicle;
    VehicleConfigBase* m_defultConfig = nullptr;  // used only for a vehicle without a config
    float m_pedalPressTime = 0.2f;                // seconds to move a pedal fully
    float m_turnSpeedTime = 0.5f;                 // seconds to move the turn fully
    float m_gasDecelerationSpeed = 0.33f;         // 0.01..1: factor on the pedal rate while gas falls
    Engine::Event<> m_reinitialized;
    Engine::Event<Engine::Vector3> m_crushed;
    float _shiftMultiplyer = 1.0f;      // PhysicsWithShift
    float _shiftMultiplyerv2 = 0.45f;   // Child
    float m_directionMultiplier = 1.0f;  // nothing reads it
    Engine::VertexPath* m_childPath = nullptr;  // the path the Child type keeps the bike on
    ControlType CurrentControlType = ControlType::DefaultPhysics;
    float sideShift = 0.0f;  // Child: lateral offset from m_childPath, within +-kMaxSideShift

    void SetGas(float value) { m_expectedGasInput = value; }
    void SetBrake(float value) { m_expectedBrakeInput = value; }
    void SetTurn(float value) { m_expectedTurnInput = value; }
    float SetTurnSpeedTime(float time);
    void SetChangeControlType(ControlType type) { CurrentControlType = type; }
    void SetCurrentPath(Engine::VertexPath* path);
    void SetVehicle(ISplinePlayerVehicle* vehicle);
    void SetAutomaticGearboxMode(int32_t mode);
    void ClearInputs();
    void ReinitializeVehicle();

    ISplinePlayerVehicle* vehicle() const { return m_vehicle.TypedObject(); }
    SplinePlayerMotorcycle* splinePlayerMotorcycle() const;
    Observable::ObservableValue<bool>& IsBackwardGoing() { return m_isBackwardGoing; }
    Engine::Event<Engine::Vector3>& crushed() { return m_crushed; }
    Engine::Event<>& reinitialized() { return m_reinitialized; }
    Engine::Event<> OnBackwardMovementRecorded;

    void Update() override;
    void FixedUpdate() override;

private:
    void HandleInput(ISplinePlayerVehicle& vehicle, float deltaTime);
    void SideShift(ISplinePlayerVehicle& vehicle, float side);
    void CheckBackwardMovement(ISplinePlayerVehicle& vehicle);
    void OnVehicleCrushed(Engine::Vector3 velocity);

    PlayerState m_playerState = PlayerState::None;
    float m_gasInput = 0.0f;
    float m_expectedGasInput = 0.0f;
    float m_brakeInput = 0.0f;
    float m_expectedBrakeInput = 0.0f;
    float m_turnInput = 0.0f;
    float m_expectedTurnInput = 0.0f;
    int32_t m_gearboxInput = 0;
    float m_previousDistance = 0.0f;
    float m_backwardDistance = 0.0f;
    Observable::ObservableValue<bool> m_isBackwardGoing{false};
};

}  // namespace Game::Scripts::Vehicles

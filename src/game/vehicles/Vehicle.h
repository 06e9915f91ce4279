#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/VehicleLightType.h"
#include "quilo/utils/UnorderedList.h"

namespace Game::Scripts::Vehicles {

class VehiclePreset;

// Base of every vehicle: the driver inputs, the signed forward speed, the gear with its timed shift through
// neutral, and the lights as a bit set, with in-phase blinking of the turn and emergency lights.
class Vehicle : public Engine::Behaviour, public virtual IVehicle {
public:
    // Editor fields.
    VehiclePreset* m_preset = nullptr;  // authoring reference only
    VehicleConfigBase* m_config = nullptr;
    VehicleDescriptor* m_descriptor = nullptr;
    std::vector<VehicleLight> m_lights;
    float m_lightTogglePeriod = 0.5f;  // seconds, at least 0.1: half a blink period
    Engine::Vector3 m_extents;
    Engine::Vector3 m_extentsOffset;
    bool m_drawGizmos = true;

    // IVehicle
    bool enabled() const override { return Behaviour::Enabled(); }
    void SetEnabled(bool value) override { Behaviour::SetEnabled(value); }
    Engine::Transform* transform() const override { return Component::transform(); }
    Engine::GameObject* gameObject() const override { return Component::gameObject(); }
    VehicleConfigBase* config() const override { return m_config; }
    VehicleDescriptor* descriptor() const override { return m_descriptor; }
    bool isGearShifting() const override { return m_gearShiftRoutine.IsRunning(); }
    int8_t currentGear() const override { return m_gear; }
    float rpm() const override { return 0.0f; }
    float speed() const override { return m_speed; }
    Engine::Vector3 extents() const override { return m_extents; }
    Engine::Vector3 extentsOffset() const override { return m_extentsOffset; }
    float gas() const override { return m_gas; }
    void SetGas(float value) override;
    float brake() const override { return m_brake; }
    void SetBrake(float value) override;
    float turn() const override { return m_turn; }
    void SetTurn(float value) override;
    void Simulate(float deltaTime) override;
    // Passes through neutral for at least one frame and about config's shift delay; a new request restarts it.
    void ShiftGear(int8_t gear) final;
    void EnableLightType(VehicleLightType type) override;
    void DisableLightType(VehicleLightType type) override;

    virtual void EnableRightTurnLights();
    virtual void DisableRightTurnLights();
    virtual void EnableLeftTurnLights();
    virtual void DisableLeftTurnLights();
    virtual void EnableEmergencyLights();
    virtual void DisableEmergencyLights();
    virtual void EnableFrontCloseLights();
    virtual void DisableFrontCloseLights();
    virtual void EnableBrakeLights();
    virtual void DisableBrakeLights();

    void DisableAndClearLights();
    // Switch the BackTail lights without touching the light state.
    void EnableTailLights();
    void DisableTailLights();
    void TryKillTween();

    VehiclePreset* preset() const { return m_preset; }
    int32_t m_LightState() const { return m_lightState; }
    const std::vector<VehicleLight>& Lights() const { return m_lights; }

    float gasDefaultInput() const { return m_gasDefaultInput; }
    void SetgasDefaultInput(float value) { m_gasDefaultInput = value; }
    float brakeDefaultInput() const { return m_brakeDefaultInput; }
    void SetBrakeDefaultInput(float value) { m_brakeDefaultInput = value; }
    float defaultTurnInput() const { return m_defaultTurnInput; }

    // Subclasses start up in LateAwake; Awake sets up the lights first.
    void Awake() final;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void LateAwake() {}

    int32_t m_automaticGearboxMode = 0;  // -1 reverse, 0 off, 1 forward; read when a shift completes
    int32_t m_lightState = 0;            // VehicleLightType bits
    Quilo::UnorderedList<Engine::Ref<Engine::Behaviour>> m_activeAnimatedLights{4};  // blinking now
    Engine::Tween m_lightAnimationTween;  // the pending blink step
    Engine::RoutineHandle m_gearShiftRoutine;
    float m_speed = 0.0f;  // m/s, written by the subclass
    float m_gas = 0.0f;
    float m_brake = 0.0f;
    float m_turn = 0.0f;
    float m_gasDefaultInput = 0.0f;
    float m_brakeDefaultInput = 0.0f;
    float m_defaultTurnInput = 0.0f;
    int8_t m_gear = 0;  // negative: reverse gears, 0: neutral

private:
    Engine::Routine GearShift(int8_t gear);
    void ToggleLightsRecoursive();
    void StartBlinking();
    void AddBlinking(const VehicleLight& light);
    void RemoveBlinking(VehicleLightType type);
    void SwitchLights(VehicleLightType type, bool on);
    void SwitchLightsWithin(int32_t bits, bool on);
};

}  // namespace Game::Scripts::Vehicles

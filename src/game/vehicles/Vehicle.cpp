/*
 * Holds a vehicle's gas, brake and turn inputs, shifts its gears after a delay and runs its
 * lights. The bit mask m_lightState records which kinds of light are on, so that repeated requests
 * can return early. Turn and emergency lights blink: they join m_activeAnimatedLights, and one
 * delayed call that reschedules itself toggles the whole list until the list is empty or the call
 * is killed. The other lights are switched steadily on or off.
 */
#include "game/vehicles/Vehicle.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/common/extensions/tweenextensions/TweenExtensions.h"
#include "game/vehicles/VehicleConfigBase.h"

namespace Game::Scripts::Vehicles {
namespace {
// Covers both turn sides, so code that asks for emergency lights compares against the whole mask;
// a single set bit means one side.
constexpr int32_t kTurnBits = LightBits(VehicleLightType::Emergency);
constexpr int32_t kLeft = LightBits(VehicleLightType::LeftTurn);
constexpr int32_t kRight = LightBits(VehicleLightType::RightTurn);
constexpr int32_t kBrake = LightBits(VehicleLightType::Brake);
constexpr int32_t kFrontClose = LightBits(VehicleLightType::FrontClose);
constexpr int32_t kBackTail = LightBits(VehicleLightType::BackTail);

void Switch(const VehicleLight& light, bool on) {
    if (auto* l = light.light.Get()) l->SetEnabled(on);
}
}  // namespace

// Lights go dark before LateAwake, so a subclass starts its own setup from a known light state.
void Vehicle::Awake() {
    for (const auto& light : m_lights) Switch(light, false);
    m_lightState = 0;
    LateAwake();
}

void Vehicle::OnDisable() {
    DisableAndClearLights();
    // The blinking lights are already off here, so this loop handles only types without a turn
    // bit.
    for (const auto& light : m_lights)
        if ((LightBits(light.type) & kTurnBits) == 0) Switch(light, false);
    // A bit left set would make the next enable call return early and leave its light dark.
    m_lightState = 0;
}

void Vehicle::OnDestroy() { ExtensionsSpace::TweenExtensions::KillIfValid(m_lightAnimationTween); }

void Vehicle::SetGas(float value) { m_gas = value; }

// Can be called repeatedly with the same value, because the light methods act only on a change.
// The threshold is exclusive: exactly 0.01 leaves the brake lights off.
void Vehicle::SetBrake(float value) {
    m_brake = value;
    if (value > 0.01f)
        EnableBrakeLights();
    else
        DisableBrakeLights();
}

void Vehicle::SetTurn(float value) { m_turn = value; }

// The base has no motion to step; SplinePlayerMotorcycle overrides this.
void Vehicle::Simulate(float /*deltaTime*/) {}

void Vehicle::ShiftGear(int8_t gear) {
    if (gear == m_gear) return;
    // Stops the earlier shift, which would otherwise set its own gear once its delay ran out.
    if (m_gearShiftRoutine.IsRunning()) StopRoutine(m_gearShiftRoutine);
    m_gearShiftRoutine = StartRoutine(GearShift(gear));
}

// Holds gear 0 during the shift delay, then engages the requested gear.
Engine::Routine Vehicle::GearShift(int8_t gear) {
    m_gear = 0;
    ENGINE_ASSERT(m_config != nullptr, "a vehicle shifts gears by its config's shift delay");
    float remainder = m_config ? m_config->shiftDelay() : 0.0f;
    // Waits at least one frame, even with no delay. A delay of 0.25 s at 0.1 s per frame leaves
    // 0.15, 0.05, then -0.05, so three waits.
    do {
        remainder -= Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    } while (remainder > 0.0f);
    // The mode is read after the wait, so switching it to 0 during a shift leaves the vehicle in
    // gear 0.
    if (m_automaticGearboxMode != 0) m_gear = gear;
}

// ---- Lights ----

void Vehicle::SwitchLights(VehicleLightType type, bool on) {
    for (const auto& light : m_lights)
        if (light.type == type) Switch(light, on);
}

// Matches a light only if all its bits lie within the given ones, unlike SwitchLights, which needs
// the exact type.
void Vehicle::SwitchLightsWithin(int32_t bits, bool on) {
    for (const auto& light : m_lights)
        if ((LightBits(light.type) & ~bits) == 0) Switch(light, on);
}

void Vehicle::AddBlinking(const VehicleLight& light) {
    // Removal takes one entry: a light listed twice would go on blinking after it was switched off.
    if (light.light && !m_activeAnimatedLights.Contains(light.light)) m_activeAnimatedLights.Add(light.light);
}

void Vehicle::RemoveBlinking(VehicleLightType type) {
    for (const auto& light : m_lights) {
        if (light.type != type) continue;
        // Must leave the list too, or the next toggle would light it again.
        m_activeAnimatedLights.Remove(light.light);
        Switch(light, false);
    }
}

void Vehicle::ToggleLightsRecoursive() {
    if (m_activeAnimatedLights.Count() == 0) return;
    auto* first = m_activeAnimatedLights[0].Get();
    // The first light decides for all, which brings newly added lights into step: if it is lit and
    // a new one is dark, both go off, then both come on.
    const bool on = !(first && first->Enabled());
    for (const auto& light : m_activeAnimatedLights)
        if (auto* l = light.Get()) l->SetEnabled(on);
    // The delayed call may outlive the vehicle, so it checks the reference before toggling.
    Engine::Ref<Vehicle> self(this);
    m_lightAnimationTween = Engine::Tweens::DelayedCall(m_lightTogglePeriod, [self] {
                                if (auto* v = self.Get()) v->ToggleLightsRecoursive();
                            }).SetRecyclable();
}

void Vehicle::StartBlinking() {
    // One blink chain at a time: a chain left pending would toggle the same lights out of step.
    ExtensionsSpace::TweenExtensions::KillIfValid(m_lightAnimationTween);
    ToggleLightsRecoursive();
}

void Vehicle::EnableLeftTurnLights() {
    if (m_lightState & kLeft) return;
    // Left and right exclude each other here; the other side leaves the list before this one
    // joins.
    DisableRightTurnLights();
    for (const auto& light : m_lights)
        if (light.type == VehicleLightType::LeftTurn) AddBlinking(light);
    StartBlinking();
    m_lightState |= kLeft;
}

void Vehicle::EnableRightTurnLights() {
    if (m_lightState & kRight) return;
    DisableLeftTurnLights();
    for (const auto& light : m_lights)
        if (light.type == VehicleLightType::RightTurn) AddBlinking(light);
    StartBlinking();
    m_lightState |= kRight;
}

void Vehicle::DisableLeftTurnLights() {
    if (!(m_lightState & kLeft)) return;
    RemoveBlinking(VehicleLightType::LeftTurn);
    // Runs after the removal, because it looks at how many lights are still blinking.
    TryKillTween();
    m_lightState &= ~kLeft;
}

void Vehicle::DisableRightTurnLights() {
    if (!(m_lightState & kRight)) return;
    RemoveBlinking(VehicleLightType::RightTurn);
    TryKillTween();
    m_lightState &= ~kRight;
}

void Vehicle::EnableEmergencyLights() {
    if ((m_lightState & kTurnBits) == kTurnBits) return;
    // With the left side already blinking, only the right bit remains, so only right lights are
    // added.
    const int32_t notBlinking = kTurnBits & ~m_lightState;
    for (const auto& light : m_lights)
        if ((LightBits(light.type) & ~notBlinking) == 0) AddBlinking(light);
    StartBlinking();
    m_lightState |= kTurnBits;
}

void Vehicle::DisableEmergencyLights() {
    if ((m_lightState & kTurnBits) != kTurnBits) return;
    for (const auto& light : m_lights) {
        // Selects by numeric value, so a light that must stay untouched needs a type value above
        // kTurnBits.
        if (LightBits(light.type) > kTurnBits) continue;
        m_activeAnimatedLights.Remove(light.light);
        Switch(light, false);
    }
    TryKillTween();
    m_lightState &= ~kTurnBits;
}

void Vehicle::EnableFrontCloseLights() {
    if (m_lightState & kFrontClose) return;
    SwitchLights(VehicleLightType::FrontClose, true);
    m_lightState |= kFrontClose;
}

void Vehicle::DisableFrontCloseLights() {
    if (!(m_lightState & kFrontClose)) return;
    SwitchLights(VehicleLightType::FrontClose, false);
    m_lightState &= ~kFrontClose;
}

void Vehicle::EnableBrakeLights() {
    if (m_lightState & kBrake) return;
    SwitchLights(VehicleLightType::Brake, true);
    m_lightState |= kBrake;
}

void Vehicle::DisableBrakeLights() {
    if (!(m_lightState & kBrake)) return;
    SwitchLights(VehicleLightType::Brake, false);
    m_lightState &= ~kBrake;
}

void Vehicle::EnableLightType(VehicleLightType type) {
    int32_t bits = LightBits(type);
    if ((bits & kTurnBits) == kTurnBits) {
        EnableEmergencyLights();
        // Turn bits are stripped once handled; otherwise the call below would also switch the
        // blinking lights on steadily.
        bits &= ~kTurnBits;
    } else if (bits & kLeft) {
        EnableLeftTurnLights();
        bits &= ~kLeft;
    } else if (bits & kRight) {
        EnableRightTurnLights();
        bits &= ~kRight;
    }
    SwitchLightsWithin(bits, true);
    m_lightState |= bits;
}

void Vehicle::DisableLightType(VehicleLightType type) {
    int32_t bits = LightBits(type);
    if ((bits & kTurnBits) == kTurnBits) {
        DisableEmergencyLights();
        bits &= ~kTurnBits;
    } else if (bits & kLeft) {
        DisableLeftTurnLights();
        bits &= ~kLeft;
    } else if (bits & kRight) {
        DisableRightTurnLights();
        bits &= ~kRight;
    }
    SwitchLightsWithin(bits, false);
    m_lightState &= ~bits;
}

// Stops all blinking at once, whichever side started it, and leaves the bits of the steady lights
// alone.
void Vehicle::DisableAndClearLights() {
    for (const auto& light : m_activeAnimatedLights)
        if (auto* l = light.Get()) l->SetEnabled(false);
    m_activeAnimatedLights.ClearWithoutRescale();
    ExtensionsSpace::TweenExtensions::KillIfValid(m_lightAnimationTween);
    m_lightState &= ~kTurnBits;
}

void Vehicle::EnableTailLights() {
    if ((m_lightState & kBackTail) == kBackTail) return;
    SwitchLights(VehicleLightType::BackTail, true);
}

void Vehicle::DisableTailLights() { SwitchLights(VehicleLightType::BackTail, false); }

// Keeps the shared blink call alive while another light needs it: switching off the left side
// during emergency blinking leaves the right side going.
void Vehicle::TryKillTween() {
    if (m_activeAnimatedLights.Count() == 0) ExtensionsSpace::TweenExtensions::KillIfValid(m_lightAnimationTween);
}

}  // namespace Game::Scripts::Vehicles

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/routines/Routine.h"
#include "game/utils/EngineObjectReference.h"
#include "game/vehicles/IVehicle.h"

namespace Engine {
class AudioSource;
}

namespace Game::Scripts::Vehicles {

// The bike's engine sound: idle, mid-on (throttle open) and mid-off (throttle closed) loops whose volumes
// follow the engine speed and whose pitch rises towards the redline, paused while race time is frozen; a
// fourth source plays the down-shift.
class AudioEngine : public Engine::Behaviour {
public:
    static constexpr float kClosedThrottleMidOnDrop = 0.2f;
    static constexpr float kDownGearMidOnVolume = 0.7f;
    static constexpr float kDownGearHold = 0.2f;  // seconds, scaled

    // Editor fields.
    Utils::EngineObjectReference<IVehicle> m_vehicle;
    Engine::Ref<Engine::AudioSource> idle;
    Engine::Ref<Engine::AudioSource> midOn;
    Engine::Ref<Engine::AudioSource> midOff;
    Engine::Ref<Engine::AudioSource> downGear;
    Engine::AnimationCurve idleCurve;  // rpm -> volume factor
    Engine::AnimationCurve midOnCurve;
    Engine::AnimationCurve midOffCurve;
    float m_minMidOn = 0.3f;
    float m_maxMidOn = 1.5f;
    float m_minMidOff = 0.5f;
    float m_maxMidOff = 1.0f;

    void DownGear();
    bool isDownGear() const { return m_isDownGear; }

    void Awake() override;
    void Update() override;

private:
    Engine::Routine DelayedStep(bool flag, float delay);

    bool m_isDownGear = false;
};

}  // namespace Game::Scripts::Vehicles

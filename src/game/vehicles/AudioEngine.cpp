/*
 * Mixes the engine sound each frame from the vehicle's throttle and rpm. Update first pauses or
 * resumes the loops, then either disables the sources and stops there or sets volumes, and last
 * the pitches. DownGear runs beside it: two delayed routines raise and lower m_isDownGear, which
 * keeps Update from overwriting the mid-on volume while the throttle is closed.
 */
#include "game/vehicles/AudioEngine.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/levels/TimeScaleController.h"
#include "game/vehicles/VehicleConfigBase.h"

namespace Game::Scripts::Vehicles {
namespace {
// Without player progress the factor is 1, so volumes follow the curves alone.
float FxVolume() {
    auto* progress = Common::GameContext::Progress();
    return progress ? progress->AudioSettings.VolumeFX.Value() : 1.0f;
}

bool TimeFrozen() {
    auto* time = Levels::TimeScaleController::Instance();
    return time && time->IsTimeFrozen();
}
}  // namespace

void AudioEngine::Awake() {
    for (auto* source : {idle.Get(), midOn.Get(), midOff.Get(), downGear.Get()})
        if (source) source->SetVolume(0.0f);
}

void AudioEngine::Update() {
    Engine::AudioSource* loops[] = {idle.Get(), midOn.Get(), midOff.Get()};
    const bool frozen = TimeFrozen();
    for (auto* loop : loops) {
        if (!loop) continue;
        if (frozen)
            loop->Pause();
        else
            loop->UnPause();
    }

    const float v = FxVolume();
    IVehicle* vehicle = m_vehicle.TypedObject();
    Engine::AudioSource* all[] = {idle.Get(), midOn.Get(), midOff.Get(), downGear.Get()};
    if (v <= 0.0f || !vehicle) {
        for (auto* source : all)
            if (source) source->SetEnabled(false);
        return;
    }
    // Whatever silenced the engine is gone: the sources come back and the loops play again.
    for (auto* source : all)
        if (source && !source->Enabled()) source->SetEnabled(true);
    // Skipped while frozen, so a loop paused above is not started again in the same frame.
    if (!frozen)
        for (auto* loop : loops)
            if (loop && !loop->IsPlaying()) loop->Play();

    const float gas = vehicle->gas();
    const float rpm = vehicle->rpm();
    if (gas > 0.0f) {
        if (midOff) midOff->SetVolume(0.0f);
        if (midOn) midOn->SetVolume(v * midOnCurve.Evaluate(rpm));
    } else {
        if (midOff) midOff->SetVolume(v * midOffCurve.Evaluate(rpm));
        // With v 0.8 and a curve value of 0.5 this sets 0.8 * (0.5 - 0.2) = 0.24. During a
        // down-shift the volume set by DelayedStep stays.
        if (midOn && !m_isDownGear) midOn->SetVolume(v * (midOnCurve.Evaluate(rpm) - kClosedThrottleMidOnDrop));
    }
    if (idle) idle->SetVolume(v * idleCurve.Evaluate(rpm));

    const VehicleConfigBase* config = vehicle->config();
    if (!config) return;  // no redline to measure the pitch against
    // At half the redline t is 0.5, which with the default limits gives a mid-on pitch of 0.9 and
    // a mid-off pitch of 0.75. Above the redline the pitch stays at its maximum.
    const float t = Engine::Mathf::Clamp01(rpm / config->redlineRPM());
    if (midOn) midOn->SetPitch(m_minMidOn + t * (m_maxMidOn - m_minMidOn));
    if (midOff) midOff->SetPitch(m_minMidOff + t * (m_maxMidOff - m_minMidOff));
}

void AudioEngine::DownGear() {
    StartRoutine(DelayedStep(true, 0.0f));
    // PENDING(OneShot): sources have no one-shot voice yet; the clip restarts on the source itself, whose own
    // volume the scale FxVolume() would multiply.
    if (auto* source = downGear.Get(); source && source->IsActiveAndEnabled()) source->Play();
    StartRoutine(DelayedStep(false, kDownGearHold));
}

// Both the raising and the lowering step set the mid-on volume; after the lowering one, the next
// Update computes it from the curve again.
Engine::Routine AudioEngine::DelayedStep(bool flag, float delay) {
    co_await Engine::WaitSeconds(delay);
    m_isDownGear = flag;
    if (auto* source = midOn.Get()) source->SetVolume(kDownGearMidOnVolume);
}

}  // namespace Game::Scripts::Vehicles

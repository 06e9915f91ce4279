/*
 * Shows a sound or vibration switch as a toggle and writes the player's changes back. OnEnable
 * reads the current state into the toggle, and OnValueChanged applies later changes, with the
 * active flag separating the two.
 */
#include "tavro/core/audio/AudioToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/AudioGroupSettings.h"
#include "tavro/core/audio/Vibration.h"

namespace Tavro::Audio {

void AudioToggle::Awake() {
    if (ToggleType == Toggles::MusicDeprecated ||
        (ToggleType == Toggles::Vibro && Engine::Platform::Current() != Engine::RuntimePlatform::Android)) {
        // Returning here also skips the base class's Awake, so a hidden toggle is never set up.
        gameObject()->SetActive(false);
        return;
    }
    ToggleButton::Awake();
}

void AudioToggle::OnEnable() {
    // While this is false, OnValueChanged ignores the change that setting the toggle may report;
    // otherwise merely showing the state could write and save it again.
    active = false;
    bool state = false;
    switch (ToggleType) {
        // The master switch is read from the volume, so a volume of exactly 0 shows as off.
        case Toggles::Sounds: state = AudioControllerBase::GetVolume() == 0.0f; break;
        case Toggles::Vibro: state = !Vibration::IsEnabled(); break;
        case Toggles::FX: state = AudioControllerBase::GetGroup(AudioGroupSettings::FX).IsMuted(); break;
        case Toggles::Music: state = AudioControllerBase::GetGroup(AudioGroupSettings::MUSIC).IsMuted(); break;
        case Toggles::Voice: state = AudioControllerBase::GetGroup(AudioGroupSettings::VOICE).IsMuted(); break;
        case Toggles::MusicDeprecated: break;
    }
    SetToggle(state);
    active = true;
}

void AudioToggle::OnValueChanged(bool param) {
    if (!active) return;
    switch (ToggleType) {
        case Toggles::Sounds: AudioControllerBase::Mute(param, true); break;
        // Vibration stores enabled rather than muted, hence the inversion: a toggle that is on
        // passes false.
        case Toggles::Vibro: Vibration::SetEnabled(!param, true); break;
        case Toggles::FX: AudioControllerBase::GetGroup(AudioGroupSettings::FX).Mute(param, false); break;
        case Toggles::Music: AudioControllerBase::GetGroup(AudioGroupSettings::MUSIC).Mute(param, false); break;
        case Toggles::Voice: AudioControllerBase::GetGroup(AudioGroupSettings::VOICE).Mute(param, false); break;
        case Toggles::MusicDeprecated: break;
    }
}

}  // namespace Tavro::Audio

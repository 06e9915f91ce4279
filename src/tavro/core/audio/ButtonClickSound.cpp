/*
 * Sends each pointer click to Play, which can also be called directly; the sound name is read from
 * the settings every time, so a changed setting applies from the next click.
 */
#include "tavro/core/audio/ButtonClickSound.h"

#include <string>
#include <vector>

#include "tavro/core/TavroSettings.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/Vibration.h"

namespace Tavro {

void ButtonClickSound::Play() {
    Audio::AudioControllerBase::Play(std::vector<std::string>{TavroSettings::settings().click_btn_sound})
        .IgnorePause(true)
        .Start();
    Vibration::Vibrate(kVibrationMilliseconds);
}

void ButtonClickSound::OnPointerClick(Engine::PointerEventData&) { Play(); }

}  // namespace Tavro

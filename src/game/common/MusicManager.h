#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Scripts::Common {

namespace PlayerProgress {
struct AudioSettingsSE;
}

// Plays its clips as looping background music in the music group from its start, at the progress document's
// music volume, and follows that volume's changes with the music groups' volume (not saved by the audio
// engine: the document is its store). It never stops the music itself.
class MusicManager : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::AudioClip>> _music;  // editor

    void Start() override;
    void OnDestroy() override;

private:
    void PlayMusic();
    void VolumeSave_OnChanged(float value);

    PlayerProgress::AudioSettingsSE* _audioSettings = nullptr;
};

}  // namespace Game::Scripts::Common

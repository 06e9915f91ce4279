/*
 * Starts looping music at the volume in the progress document and passes later volume changes to
 * the audio controller. Start needs that document, which GameContext initializes when it becomes
 * the instance. The settings pointer taken there serves both the subscription and its removal in
 * OnDestroy.
 */
#include "game/common/MusicManager.h"

#include "engine/core/Assert.h"
#include "engine/events/Action.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "tavro/core/audio/AudioController.h"
#include "tavro/core/audio/AudioHandlerExtensions.h"

namespace Game::Scripts::Common {

void MusicManager::Start() {
    auto* service = GameContext::PlayerProgressService();
    ENGINE_ASSERT(service && service->Progress(), "the boot objects hold the progress document");
    if (!service || !service->Progress()) return;
    _audioSettings = &service->Progress()->AudioSettings;
    _audioSettings->VolumeMusic.OnValueChanged +=
        Engine::Action<float>::Bind(this, &MusicManager::VolumeSave_OnChanged);
    // Comes last because PlayMusic reads _audioSettings without a check.
    PlayMusic();
}

void MusicManager::OnDestroy() {
    if (!_audioSettings) return;  // destroyed before its start: it never subscribed
    // Without this the document's event would go on calling a destroyed object.
    _audioSettings->VolumeMusic.OnValueChanged -=
        Engine::Action<float>::Bind(this, &MusicManager::VolumeSave_OnChanged);
}

void MusicManager::PlayMusic() {
    std::vector<Engine::AudioClip*> clips;
    for (const auto& clip : _music) clips.push_back(clip.Get());
    Tavro::Audio::AudioHandler request = Tavro::AudioController::Play(clips);
    Tavro::AudioHandlerExtensions::Group(request, Tavro::StreamGroup::MUSIC)
        .Loop(true)
        .Volume(_audioSettings->VolumeMusic.Value())
        .IgnorePause(true)
        .Start();
}

void MusicManager::VolumeSave_OnChanged(float value) { Tavro::AudioController::SetMusicVolume(value, false); }

}  // namespace Game::Scripts::Common

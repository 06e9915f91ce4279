#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tavro/core/audio/AudioHandler.h"
#include "tavro/core/audio/AudioStreamContainer.h"

namespace Engine {
class AudioClip;
class RectTransform;
}  // namespace Engine

namespace Tavro::Audio {

// The static entry of the audio engine, set up on first use: the master volume (the listener's), the listener
// pause, one group per entry of the settings' audio_groups, and the gate that refuses new sounds while a scene
// transition has darkened the screen. Main thread only.
class AudioControllerBase {
public:
    static constexpr const char* main_volume_settings_pref = "TavroMainVolume";
    static constexpr const char* PAUSE = "||";

    static void SetVolume(float volume, bool save_prefs);
    static float GetVolume();
    static void Mute(bool main_mute, bool save_prefs);
    static bool IsMuted();
    static void Pause(bool param);
    static bool IsPaused();

    static void SetSoundsVolume(float volume, bool save_prefs);
    static void SetMusicVolume(float volume, bool save_prefs);
    [[deprecated("Deprecated! Use Mute(bool) for disable all AudioSources in game OR mute each Groups!")]]
    static void MuteAllStreams(bool mute, bool save_prefs);
    [[deprecated("Deprecated! Use Mute(bool) for disable all AudioSources in game OR mute each Groups!")]]
    static void EnableSounds(bool enable, bool save_prefs);

    static int32_t StopSound(std::string_view snd_name) { return StopSound(snd_name, 0.0f); }
    static int32_t StopSound(std::string_view snd_name, float fade_duration);
    static bool IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence = false);
    static void Release(bool leave_music);
    static void ReleaseLeaveMusic();

    // std::out_of_range for an index outside the configured groups.
    static AudioStreamContainer& GetGroup(int32_t index);
    static std::vector<AudioStreamContainer*> GetGroups();
    static std::vector<AudioStreamContainer*> GetGroups(bool music_like);
    static Engine::AudioClip* GetSound(std::string_view snd_name);

    static bool IsEnabledSounds();
    static void ReleaseOnChangeScene(bool enabled);
    static void AddMuteMusicToHiddenMenu(Engine::RectTransform* parent);

    // Whether a new sound may start now.
    static bool IsValidPlay();

    // A request over the named sounds; "||n" entries are pauses of n seconds.
    static AudioHandler Play(const std::vector<std::string>& sound);
    static AudioHandler Play(const std::vector<Engine::AudioClip*>& clip);
    // A request over one element drawn uniformly; an empty list is refused as Play refuses it.
    static AudioHandler PlayRandom(const std::vector<std::string>& sound);
    static AudioHandler PlayRandom(const std::vector<Engine::AudioClip*>& clip);
    // Started at once in the MUSIC or VOICE group, joining the same sound when it plays.
    static PlayingSound PlayMusic(std::string_view name, float volume, bool loop);
    static PlayingSound PlayMusic(Engine::AudioClip* clip, float volume, bool loop);
    static PlayingSound PlayVoice(std::string_view snd_name, float volume_override, bool loop);

    // Test hook: forgets the engine; the next use sets it up again from the preferences and settings.
    static void ResetForTests();

private:
    struct State;
    static std::unique_ptr<State>& Slot();
    static State& Run();
    static void OnScreenObscured();
    static void OnLoadProgress(float progress);
};

}  // namespace Tavro::Audio

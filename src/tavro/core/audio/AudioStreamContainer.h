#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/audio/AudioGroupSettings.h"
#include "tavro/core/audio/AudioStream.h"
#include "tavro/core/audio/PlayingSound.h"
#include "tavro/core/services/EventAccessor.h"

namespace Engine {
class GameObject;
}

namespace Tavro::Audio {

// One audio group: its saved volume and mute, the solo rule, and the pool of streams whose sources live on the
// group's holder object "[<name>] AudioSources". Main thread only.
class AudioStreamContainer {
public:
    static constexpr const char* settings_volume_pref = "tavrogroupvolume";
    static constexpr const char* settings_muted_pref = "tavrogroupmuted";

    // Listeners may raise the counter to report sounds they play or stopped themselves; the name is empty for
    // requests about no particular sound.
    using CounterCallback = Engine::Action<const std::string&, int32_t&>;

    AudioStreamContainer(const AudioGroupSettings& settings, std::string name);
    // Stops the group's fade and sounds.
    ~AudioStreamContainer();
    AudioStreamContainer(const AudioStreamContainer&) = delete;
    AudioStreamContainer& operator=(const AudioStreamContainer&) = delete;

    void SetVolume(float volume, bool save_prefs);
    void SetVolume(float volume, float duration, bool save_prefs);
    float Volume() const { return volume; }
    void Mute(bool param, bool save_prefs);
    bool IsMuted() const { return mute; }
    bool IsMusicLike() const { return group_settings.isMusicLike; }
    bool Solo() const { return solo_playing; }
    void SetSolo(bool solo) { solo_playing = solo; }
    bool HandleTimeScale() const { return handle_time_scale; }
    void SetHandleTimeScale(bool handle);
    float VolumeMultiplierForStreams() const { return volume * group_settings.volume_multiplier; }
    const std::string& Name() const { return stream_type_name; }
    const AudioGroupSettings& Settings() const { return group_settings; }

    Engine::Event<float> OnGroupVolumeChanged;
    EventAccessor<Engine::Action<bool>> OnGroupMuted() { return EventAccessor<Engine::Action<bool>>(groupMuted); }
    Engine::Event<const std::string&, int32_t&> OnSoundPlayingRequest;
    Engine::Event<const std::string&, int32_t&> OnStopSound;

    // How many streams were stopped, plus what listeners added.
    int32_t StopSound(std::string_view snd_name, float fade_duration);
    void StopSounds(float fade_duration);
    [[deprecated("Use StopSounds() instead")]] void Release() { StopSounds(0.0f); }
    bool IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence);
    bool IsSoundPlayingAny();
    // The first sound playing the clip anywhere in its sequence, or the empty handle.
    PlayingSound GetPlaying(std::string_view snd_name) const;
    std::vector<PlayingSound> GetAllPlaying() const;

    // Engine internals: a free pooled stream (a new source on the holder when none is free), list membership,
    // and the solo step run before a start.
    std::shared_ptr<AudioStream> GetEmpty();
    void BindStream(std::shared_ptr<AudioStream> stream);
    void UnbindStream(const AudioStream& stream);
    void OnPrepareNewSound();

    Engine::GameObject* Holder() const { return src_parent.Get(); }
    const std::vector<std::shared_ptr<AudioStream>>& Elements() const { return elements; }

private:
    void SaveVolume(float value);  // under the group's volume key, written next frame
    void ApplyVolume(float value);
    void RaiseVolumeChanged();
    void RaiseCounter(const Engine::Event<const std::string&, int32_t&>& event, const std::string& name,
                      int32_t& counter);
    static Engine::Routine Fade(AudioStreamContainer* self, float target, float duration);

    std::string stream_type_name;
    AudioGroupSettings group_settings;
    Engine::Ref<Engine::GameObject> src_parent;
    std::vector<std::shared_ptr<AudioStream>> elements;
    float volume = 1.0f;
    bool handle_time_scale = false;
    bool mute = false;
    bool solo_playing = false;
    Engine::RoutineHandle fadeVolumeAction;
    SafeEvent<Engine::Action<bool>> groupMuted;
};

}  // namespace Tavro::Audio

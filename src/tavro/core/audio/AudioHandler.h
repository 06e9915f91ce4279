#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Action.h"
#include "tavro/core/audio/PlayingSound.h"

namespace Engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace Engine

namespace Tavro::Audio {

// A sound request: what to play and how, built by chained setters, then started once. Main thread only.
class AudioHandler {
public:
    AudioHandler() = default;
    explicit AudioHandler(std::vector<Engine::AudioClip*> clips) : audio_clips(std::move(clips)) {}

    AudioHandler& Group(int32_t index);
    AudioHandler& LikeVoice() { return Group(1); }
    AudioHandler& LikeMusic() { return Group(2); }
    AudioHandler& AllowDuplicate(bool allow);
    AudioHandler& IgnorePause(bool ignore);
    AudioHandler& Intervals(std::vector<float> pauses);
    // Adds to the pause list element by element, extending it when shorter.
    AudioHandler& AddIntervals(const std::vector<float>& pauses);
    AudioHandler& StartTime(float seconds);
    AudioHandler& Volume(float volume);
    AudioHandler& Loop(bool loop_);
    AudioHandler& Loops(int32_t repetitions);
    AudioHandler& Pitch(float pitch_);
    AudioHandler& MixerGroup(Engine::AudioMixerGroup* group);
    AudioHandler& OnComplete(Engine::Action<> action);
    AudioHandler& OnStop(Engine::Action<> action);
    AudioHandler& DisableManagedStopCall();
    // The unstarted-request warning is not kept, so there is nothing to forget.
    AudioHandler& DisableWarning() { return *this; }

    AudioHandler& SetVolume(float volume_) { return Volume(volume_); }
    AudioHandler& SetLoop(bool loop_) { return Loop(loop_); }
    AudioHandler& SetPitch(float pitch_) { return Pitch(pitch_); }
    AudioHandler& SetIgnorePause(bool ignore) { return IgnorePause(ignore); }
    AudioHandler& SetIntervals(std::vector<float> pauses) { return Intervals(std::move(pauses)); }
    AudioHandler& SetMixerGroup(Engine::AudioMixerGroup* group) { return MixerGroup(group); }

    [[deprecated("Use Start/Play methods with custom Audio Source param.")]]
    AudioHandler& Source(Engine::AudioSource*) { return *this; }

    bool Loop() const { return loop; }
    float Volume() const { return volume; }
    float Pitch() const { return pitch; }
    bool isSoundStarted() const;
    const std::vector<Engine::AudioClip*>& Clips() const { return audio_clips; }
    const std::optional<std::vector<float>>& GetIntervals() const { return intervals; }
    int32_t Repeats() const { return repeats; }
    int32_t GroupIndex() const { return stream_group_id; }
    // Single-sound mode: at most one clip, repeats not above 1, no pause list.
    bool IsSingle() const;

    // Frame time, pause and clip length per clip, from 0.1; a pause after the last clip and repeats not counted.
    float CalculateFullLength() const;

    PlayingSound Start() { return StartOn(nullptr); }
    PlayingSound Play() { return StartOn(nullptr); }
    // On the caller's source (a pooled one when it is null); the caller must not destroy it while it plays.
    [[deprecated("Not recomended! Better use PlayingSound instead. On destroy custom AudioSources should stop "
                 "playback in AudioController!")]]
    PlayingSound Start(Engine::AudioSource* source) { return StartOn(source); }
    [[deprecated("Not recomended! Better use PlayingSound instead. On destroy custom AudioSources should stop "
                 "playback in AudioController!")]]
    PlayingSound Play(Engine::AudioSource* source) { return StartOn(source); }
    // Starts the request when it was not started yet.
    PlayingSound Playing();
    PlayingSound Wait() { return Playing(); }
    // A voice line: none, and the action is not called, when the group is muted; otherwise the action hears
    // true now and false at completion.
    std::optional<PlayingSound> StartPhrase(Engine::Action<bool> animation_action);

    // Started: the seconds left; otherwise starts now and answers the sound's length (0.1 without a sound).
    explicit operator float();

private:
    bool CheckNotStarted(std::string_view option) const;
    PlayingSound StartOn(Engine::AudioSource* source);

    bool loop = false;
    float volume = 1.0f;
    int32_t stream_group_id = 0;
    bool duplicates_allowed = true;
    bool ignore_pause = false;
    bool managed_call_stop = true;
    int32_t repeats = 0;
    float pitch = 1.0f;
    float start_time = 0.0f;
    std::optional<std::vector<float>> intervals;
    Engine::AudioMixerGroup* mixer_group = nullptr;
    Engine::Action<> complete_action;
    Engine::Action<> stop_action;
    std::vector<Engine::AudioClip*> audio_clips;
    std::optional<PlayingSound> playingSound;
};

// The clips and pauses of a name list whose "||n" entries add n seconds (decimal point) to the pause before the
// next found clip; a pause left at the end follows the last clip. Names not found are skipped.
struct ParsedNames {
    std::vector<Engine::AudioClip*> clips;
    std::vector<float> pauses;
};
ParsedNames ParseSoundNames(const std::vector<std::string>& entries,
                            const std::function<Engine::AudioClip*(const std::string&)>& lookup);

}  // namespace Tavro::Audio

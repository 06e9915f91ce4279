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
    AudioHandler& OnComplete(Engine::Action<> action);
    AudioHandler& OnStop(Engine::Action<> action);
    AudioHandler& DisableManagedStopCall();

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

    PlayingSound Start();
    PlayingSound Play() { return Start(); }
    PlayingSound Playing();

private:
    bool CheckNotStarted(std::string_view option) const;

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

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/routines/Routine.h"
#include "tavro/core/SafeEvent.h"

namespace Engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Tavro::Audio {

class AudioStreamContainer;

// What a start reads from its sound request.
struct StreamRequest {
    std::vector<Engine::AudioClip*> clips;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    float startTime = 0.0f;
    bool ignorePause = false;
    Engine::AudioMixerGroup* mixerGroup = nullptr;
    bool managedStopCall = true;
    int32_t repeats = 0;
    std::vector<float> intervals;  // pause before each clip; one more entry is a pause after the last
    float sequenceLength = 0.0f;   // the sequence's full length, answered as its time left
    Engine::Action<> onComplete;
    Engine::Action<> onStop;
};

// One sound of a group: an engine source with the sound's own volume, pitch and mute, its completion and stop
// listeners, the end watch and the volume fade. Made by the group, which keeps it in its list. Main thread only.
class AudioStream : public std::enable_shared_from_this<AudioStream> {
public:
    static constexpr const char* wrongOnCompleteSubscribe =
        "You are trying to add a listener to the OnComplete event, while the sound is in the loop. Under these "
        "conditions, the event will never be triggered.\n"
        "You can use the Onstop event that will be triggered when sound is interrupted.\n"
        "The subscription will still be successful if you are confident that you are doing.";

    // Appends the new stream to the group's list.
    static std::shared_ptr<AudioStream> Create(Engine::AudioSource* source, AudioStreamContainer& group);

    // False when the source is gone. Not firstOnly: the clips play as a sequence with the request's pauses.
    bool Play(const StreamRequest& request, bool firstOnly);

    void SetVolume(float volume);
    void SetMute(bool mute);
    void SetPitch(float pitch);
    void SetLoops(int32_t repetitions);
    void SetOutputMixerGroup(Engine::AudioMixerGroup* group);
    // Fades the own volume to target over duration, then calls callback; at once when duration is not above 0.
    void SetSmoothVolume(float duration, float target, Engine::Action<> callback);

    // A non-looping sound fades over at most its time left.
    void Stop(float fade_duration);
    void Stop();
    void Pause(bool pause);
    // The natural end: stop, then the completion action.
    void CompleteStream();
    void AddCompleteListener(Engine::Action<> action);

    float GetTimeLeft() const;
    float GetLength() const;
    bool IsSequence() const { return sequence_running; }
    int32_t SequenceRepeats() const { return sequence_repeats; }
    bool IsPlayingClip(std::string_view clip_name, bool searchInWholeSequence) const;
    bool IsAttachedTo(const Engine::GameObject* object) const;
    // The source sits on the group's holder, so the stream stays in the group's list.
    bool IsPooled() const;
    std::string GetClipName() const;
    explicit operator bool() const { return source() != nullptr; }

    Engine::AudioSource* source() const { return src.Get(); }
    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    bool IsMutedSelf() const { return mute_self; }
    bool HasCompleteListener() const { return static_cast<bool>(OnComplete); }
    float OwnVolume() const { return volume_self; }
    float OwnPitch() const { return pitch_self; }
    // The pitch the source gets for the own pitch: times the game's time scale when the group handles it.
    float EffectivePitch(float pitch) const;

    SafeEvent<Engine::Action<>> OnStop;

private:
    AudioStream(Engine::AudioSource* source, AudioStreamContainer& group);
    void StartEndWatch(bool complete);
    void StopEndWatch();
    void StopSequence();
    void LogClip(std::string_view msg, bool error = false) const;
    static Engine::Routine EndWatch(std::shared_ptr<AudioStream> self, bool complete);
    static Engine::Routine Sequence(std::shared_ptr<AudioStream> self);
    static Engine::Routine FadeVolume(std::shared_ptr<AudioStream> self, float target, float duration,
                                      Engine::Action<> callback);

    friend class WaitForEndAudio;

    Engine::Ref<Engine::AudioSource> src;
    AudioStreamContainer* container;
    bool playing = false;
    bool paused = false;
    bool mute_self = false;
    float volume_self = 1.0f;
    float pitch_self = 1.0f;
    Engine::Action<> OnComplete;
    Engine::RoutineHandle sound_stop_monitor;
    Engine::RoutineHandle smooth_volume_change_action;
    Engine::RoutineHandle sequence_routine;
    bool sequence_running = false;
    std::vector<Engine::AudioClip*> sequence_clips;
    std::vector<float> sequence_intervals;
    int32_t sequence_repeats = 0;
    float sequence_length = 0.0f;
};

// Keeps waiting while the stream's source plays, holds a position or is paused through the stream.
class WaitForEndAudio : public Engine::YieldInstruction {
public:
    explicit WaitForEndAudio(std::shared_ptr<AudioStream> stream_) : stream(std::move(stream_)) {}
    bool KeepWaiting() override;
    void Reset() {}

    std::shared_ptr<AudioStream> stream;
};

}  // namespace Tavro::Audio

/*
 * Runs one sound on an engine source, from Play to its end. Play either starts the Sequence
 * routine for several clips, pauses or repeats, or plays one clip and, unless it loops, has
 * EndWatch wait for its end; both routines wait through WaitForEndAudio. A natural end goes
 * through CompleteStream, which calls Stop and then the completion action, while a direct Stop
 * fires only OnStop. The playing flag guards both, so ending twice has no effect. Routines hold a
 * shared pointer to the stream, and their handles are stored in it so that Stop can cancel them.
 */
#include "tavro/core/audio/AudioStream.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextCompare.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "tavro/core/CatchedException.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/audio/AudioStreamContainer.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Audio {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

std::shared_ptr<AudioStream> AudioStream::Create(Engine::AudioSource* source, AudioStreamContainer& group) {
    std::shared_ptr<AudioStream> stream(new AudioStream(source, group));
    group.BindStream(stream);
    return stream;
}

AudioStream::AudioStream(Engine::AudioSource* source, AudioStreamContainer& group) : src(source), container(&group) {}

bool AudioStream::Play(const StreamRequest& request, bool firstOnly) {
    Engine::AudioSource* source = src.Get();
    if (!source) {
        TavroDebugExtensions::Error(TavroDebug::Audio, "Play is called on null AudioSource");
        return false;
    }
    OnComplete = request.onComplete;
    if (Utility::EditorBridge::isEditor() && request.repeats < 0 && OnComplete)
        TavroDebugExtensions::Error(TavroDebug::Audio, wrongOnCompleteSubscribe);
    OnStop.Clear();
    OnStop += request.onStop;

    // Must come before SetPitch, as EffectivePitch reads this flag from the source to decide
    // whether the time scale applies.
    source->SetIgnoreListenerPause(request.ignorePause);
    source->SetOutputAudioMixerGroup(request.mixerGroup);
    SetPitch(request.pitch);
    source->SetMute(container->IsMuted());
    playing = true;
    paused = false;
    mute_self = false;
    SetVolume(request.volume);

    if (!firstOnly) {
        source->SetLoop(false);
        sequence_clips = request.clips;
        sequence_intervals = request.intervals;
        sequence_repeats = request.repeats;
        sequence_length = request.sequenceLength;
        sequence_running = true;
        sequence_routine = CoroutineHandler::Start(Sequence(shared_from_this()), false);
        LogClip("Play sequence");
        return true;
    }
    Engine::AudioClip* clip = request.clips.empty() ? nullptr : request.clips.front();
    source->SetLoop(request.loop);
    source->SetClip(clip);
    float length = clip ? clip->Length() : 0.0f;
    // A start time beyond the clip wraps: 12.5 in a 5 second clip starts at 2.5. The length test
    // keeps a zero divisor away from fmod when the clip is missing or empty.
    source->SetTime(request.startTime > 0.0f && length > 0.0f ? std::fmod(request.startTime, length) : 0.0f);
    source->Play();
    // Without managed stop calls the watch only returns the stream to idle at the end.
    if (!request.loop) StartEndWatch(request.managedStopCall);
    LogClip("Play");
    return true;
}

// The own volume is stored apart from the group factor: 0.5 under a multiplier of 0.8 reaches the
// source as 0.4, while fades and OwnVolume still work with 0.5.
void AudioStream::SetVolume(float volume) {
    volume_self = volume;
    if (auto* source = src.Get()) source->SetVolume(container->VolumeMultiplierForStreams() * volume);
}

void AudioStream::SetMute(bool mute) {
    mute_self = mute;
    if (auto* source = src.Get()) source->SetMute(mute || container->IsMuted());
}

// With time scale 0.5 an own pitch of 1.2 becomes 0.6. A source that ignores the listener pause
// keeps its own pitch, so slow motion does not touch it.
float AudioStream::EffectivePitch(float pitch) const {
    auto* source = src.Get();
    if (container->HandleTimeScale() && source && !source->IgnoreListenerPause()) return pitch * Engine::Time::TimeScale();
    return pitch;
}

void AudioStream::SetPitch(float pitch) {
    pitch_self = pitch;
    if (auto* source = src.Get()) source->SetPitch(EffectivePitch(pitch));
}

// In a sequence the number is read at the end of the current pass. On a single clip, 0 or 1 lets
// the end watch finish it, while a negative number loops it and stops the watch, so completion
// will not fire.
void AudioStream::SetLoops(int32_t repetitions) {
    auto* source = src.Get();
    if (sequence_running) {
        sequence_repeats = repetitions;
        return;
    }
    if (repetitions >= 0) {
        if (source) source->SetLoop(false);
        if (repetitions > 1) {
            LogClip("Set repetitions not supported for started single play. Try set number of repetitions before "
                    "Start playback.",
                    true);
            return;
        }
        StartEndWatch(true);
        return;
    }
    if (source) source->SetLoop(true);
    StopEndWatch();
}

void AudioStream::SetOutputMixerGroup(Engine::AudioMixerGroup* group) {
    if (auto* source = src.Get()) source->SetOutputAudioMixerGroup(group);
}

void AudioStream::SetSmoothVolume(float duration, float target, Engine::Action<> callback) {
    // A new fade replaces the running one, whose callback is then not called.
    CoroutineHandler::Stop(smooth_volume_change_action);
    smooth_volume_change_action = {};
    if (duration > 0.0f) {
        smooth_volume_change_action =
            CoroutineHandler::Start(FadeVolume(shared_from_this(), std::clamp(target, 0.0f, 1.0f), duration,
                                               std::move(callback)),
                                    false);
        return;
    }
    SetVolume(target);
    if (callback) callback();
}

// The change is linear: from 1 to 0 in 2 seconds the rate is 0.5, so a 0.1 second frame takes off
// 0.05. The last step lands exactly on the target, which the equality test needs to end the loop.
Engine::Routine AudioStream::FadeVolume(std::shared_ptr<AudioStream> self, float target, float duration,
                                        Engine::Action<> callback) {
    const float rate = std::fabs(self->volume_self - target) / duration;
    while (true) {
        if (self->volume_self == target) {
            // Cleared first, since the callback may call Stop or start another fade, and both
            // would stop the routine held in this handle, which is the one running now.
            self->smooth_volume_change_action = {};
            if (callback) callback();
            co_return;
        }
        auto* source = self->src.Get();
        float dt = source && source->IgnoreListenerPause() ? Engine::Time::UnscaledDeltaTime()
                                                           : Engine::Time::DeltaTime();
        float step = rate * dt;
        float v = self->volume_self;
        self->SetVolume(std::fabs(target - v) <= step ? target : v + (target > v ? step : -step));
        co_await Engine::NextFrame{};
    }
}

void AudioStream::Stop(float fade_duration) {
    auto* source = src.Get();
    if (!source) {
        Stop();
        return;
    }
    // With 1 second left, a fade of 3 is shortened to 1, so the fade does not outlast the sound; a
    // looping source has no end to fit.
    if (!source->Loop()) fade_duration = std::min(fade_duration, GetTimeLeft());
    std::weak_ptr<AudioStream> weak = weak_from_this();
    SetSmoothVolume(fade_duration, 0.0f, [weak] {
        if (auto self = weak.lock()) self->Stop();
    });
}

// The order matters: routines are stopped and the stream is idle before OnStop fires, so its
// listeners see a stopped stream and a nested Stop returns at once. The completion action is
// dropped uncalled here; CompleteStream takes it out beforehand.
void AudioStream::Stop() {
    if (!playing) return;
    auto keep = shared_from_this();  // the group may drop a caller-supplied stream below
    CoroutineHandler::Stop(smooth_volume_change_action);
    smooth_volume_change_action = {};
    auto* source = src.Get();
    if (!source || source->gameObject() != container->Holder()) container->UnbindStream(*this);
    StopEndWatch();
    StopSequence();
    playing = false;
    paused = false;
    if (source) {
        LogClip("Stopped");
        source->Stop();
        source->SetClip(nullptr);
    } else {
        TavroDebugExtensions::Log(TavroDebug::Audio, "Stop is called on null AudioSource");
    }
    OnComplete = {};
    OnStop.InvokeAndClear();
}

void AudioStream::Pause(bool pause) {
    auto* source = src.Get();
    if (!source) {
        TavroDebugExtensions::Error(TavroDebug::Audio, "Pause is called on null AudioSource");
        return;
    }
    if (!playing) {
        TavroDebugExtensions::Error(TavroDebug::Audio, "Pause is called on non-playing AudioStream");
        return;
    }
    if (paused == pause) return;
    paused = pause;
    if (pause)
        source->Pause();
    else
        source->UnPause();
}

void AudioStream::CompleteStream() {
    if (!playing) return;
    // Taken out before Stop, which clears the field. Stop listeners therefore run before the
    // completion action, and that action finds the stream already idle unless one of them
    // restarted it.
    Engine::Action<> complete = std::move(OnComplete);
    OnComplete = {};
    LogClip("Completed");
    Stop();
    if (!complete) return;
    try {
        complete();
    } catch (...) {
        CatchedException::Log("Audio On Complete", std::current_exception());
    }
}

void AudioStream::AddCompleteListener(Engine::Action<> action) {
    if (!OnComplete) {
        OnComplete = std::move(action);
        return;
    }
    Engine::Action<> first = std::move(OnComplete);
    OnComplete = [first, action] {
        first();
        action();
    };
}

void AudioStream::StopSequence() {
    sequence_running = false;
    CoroutineHandler::Stop(sequence_routine);
    sequence_routine = {};
    sequence_clips.clear();
    sequence_intervals.clear();
}

// The index runs one past the last clip to allow a trailing pause: clips a, b with pauses 0, 1, 2
// give a, 1 second, b, 2 seconds. Repeats 3 counts down to 1 for three passes, 0 and 1 mean one
// pass, and a negative number goes on until stopped.
Engine::Routine AudioStream::Sequence(std::shared_ptr<AudioStream> self) {
    while (true) {
        for (size_t index = 0; index <= self->sequence_clips.size(); ++index) {
            if (index < self->sequence_intervals.size() && self->sequence_intervals[index] > 0.0f) {
                float pause = self->sequence_intervals[index];
                auto* source = self->src.Get();
                if (source && source->IgnoreListenerPause())
                    co_await Engine::WaitRealSeconds(pause);
                else
                    co_await Engine::WaitSeconds(pause);
            }
            if (index == self->sequence_clips.size()) break;
            Engine::AudioClip* clip = self->sequence_clips[index];
            auto* source = self->src.Get();
            if (clip && source) {
                source->SetClip(clip);
                source->SetTime(0.0f);
                source->Play();
                co_await Engine::WaitFor(std::make_shared<WaitForEndAudio>(self));
            } else {
                // A missing clip or source costs one frame; without this wait an endless sequence
                // with nothing to play would never yield.
                co_await Engine::NextFrame{};
            }
        }
        if (self->sequence_repeats == 0 || self->sequence_repeats == 1) {
            // Cleared before CompleteStream, because StopSequence, reached through Stop, would
            // otherwise stop the routine that is executing here.
            self->sequence_routine = {};
            self->sequence_running = false;
            self->CompleteStream();
            co_return;
        }
        if (self->sequence_repeats > 0) --self->sequence_repeats;
    }
}

void AudioStream::StartEndWatch(bool complete) {
    if (sound_stop_monitor.IsRunning()) return;
    sound_stop_monitor = CoroutineHandler::Start(EndWatch(shared_from_this(), complete), false);
}

void AudioStream::StopEndWatch() {
    CoroutineHandler::Stop(sound_stop_monitor);
    sound_stop_monitor = {};
}

Engine::Routine AudioStream::EndWatch(std::shared_ptr<AudioStream> self, bool complete) {
    co_await Engine::WaitFor(std::make_shared<WaitForEndAudio>(self));
    // Forgotten first, so that StopEndWatch inside Stop does not stop this routine in the middle
    // of its work.
    self->sound_stop_monitor = {};
    if (complete)
        self->CompleteStream();
    else
        self->Stop();
}

// The pitch is set again on each check so that a changed time scale reaches a sound already
// playing. A source that is not playing but stands at a sample position other than 0 counts as
// halted, not finished. A missing source or an exception ends the wait.
bool WaitForEndAudio::KeepWaiting() {
    try {
        auto* source = stream->src.Get();
        if (!source) return false;
        if (stream->container->HandleTimeScale() && !source->IgnoreListenerPause())
            source->SetPitch(stream->pitch_self * Engine::Time::TimeScale());
        if (stream->paused) return true;
        return source->IsPlaying() || source->TimeSamples() != 0;
    } catch (...) {
        return false;
    }
}

float AudioStream::GetTimeLeft() const {
    if (!playing) return 0.1f;
    if (sequence_running) return sequence_length;
    auto* source = src.Get();
    Engine::AudioClip* clip = source ? source->Clip() : nullptr;
    if (!clip || pitch_self == 0.0f) return 0.0f;
    return clip->Length() / pitch_self - source->Time();
}

float AudioStream::GetLength() const {
    if (sequence_running) return sequence_length;
    auto* source = src.Get();
    Engine::AudioClip* clip = source ? source->Clip() : nullptr;
    if (!clip || pitch_self == 0.0f) return 0.0f;
    return clip->Length() / std::fabs(pitch_self);
}

// Names match without regard to case. During a sequence the whole-sequence search also finds clips
// still to come or already played; without it only the clip now on the source counts.
bool AudioStream::IsPlayingClip(std::string_view clip_name, bool searchInWholeSequence) const {
    if (!playing) return false;
    if (searchInWholeSequence && sequence_running) {
        return std::any_of(sequence_clips.begin(), sequence_clips.end(), [&](Engine::AudioClip* c) {
            return c && Engine::EqualsIgnoreCase(c->Name(), clip_name);
        });
    }
    auto* source = src.Get();
    Engine::AudioClip* clip = source ? source->Clip() : nullptr;
    return clip && Engine::EqualsIgnoreCase(clip->Name(), clip_name);
}

bool AudioStream::IsAttachedTo(const Engine::GameObject* object) const {
    auto* source = src.Get();
    return source && source->gameObject() == object;
}

bool AudioStream::IsPooled() const { return IsAttachedTo(container->Holder()); }

std::string AudioStream::GetClipName() const {
    auto* source = src.Get();
    Engine::AudioClip* clip = source ? source->Clip() : nullptr;
    return clip ? clip->Name() : std::string();
}

void AudioStream::LogClip(std::string_view msg, bool error) const {
    if (!error && !TavroSettings::settings().audio_controller_debug) return;
    auto* source = src.Get();
    std::string text = "Audio: " + (source ? source->gameObject()->Name() : std::string("source is missing")) + " [" +
                       GetClipName() + "] " + std::string(msg);
    if (error)
        Engine::Log::Error(text);
    else
        Engine::Log::Info(text);
}

}  // namespace Tavro::Audio

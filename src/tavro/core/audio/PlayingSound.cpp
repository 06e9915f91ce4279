/*
 * Gives callers a handle to a playing stream without keeping that stream alive. Each access goes
 * through Stream, which yields the stream only while it plays, or through Checked, which also logs
 * when a once-live handle is used too late. Copies share one State, so a stop or a Dispose empties
 * them all together. Setters return the handle itself, so calls can be chained even after the
 * sound is gone.
 */
#include "tavro/core/audio/PlayingSound.h"

#include "engine/audio/AudioSource.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/AudioStream.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Audio {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

// Over a null or idle stream the state stays null, which makes the handle empty and silent like
// the shared one.
PlayingSound::PlayingSound(const std::shared_ptr<AudioStream>& stream) {
    if (!stream || !stream->IsPlaying()) return;
    state = std::make_shared<State>();
    state->stream = stream;
    state->allowWarnings = true;
    // The listener is stored inside State itself, so capturing a strong pointer would make State
    // own itself and never be freed.
    std::weak_ptr<State> weak = state;
    state->onStreamStop = [weak] {
        // Dropping the stream here keeps the handle empty for good. A pooled stream can play
        // again, and without this an old handle would come alive over someone else's sound.
        if (auto s = weak.lock()) s->stream.reset();
    };
    stream->OnStop += state->onStreamStop;
}

const PlayingSound& PlayingSound::Empty() {
    static const PlayingSound empty;
    return empty;
}

std::shared_ptr<AudioStream> PlayingSound::Stream() const {
    if (!state) return nullptr;
    auto stream = state->stream.lock();
    // Locking alone is not enough, since a pooled stream still exists after it has stopped.
    return stream && stream->IsPlaying() ? stream : nullptr;
}

std::shared_ptr<AudioStream> PlayingSound::Checked() const {
    auto stream = Stream();
    // A handle that never was live has no state and logs nothing.
    if (!stream && state && state->allowWarnings) TavroDebugExtensions::Error(TavroDebug::Audio, kCompletedMessage);
    return stream;
}

bool PlayingSound::IsEmpty() const { return Stream() == nullptr; }

bool PlayingSound::IsSequence() const {
    auto stream = Stream();
    return stream && stream->IsSequence();
}

bool PlayingSound::IsPaused() const {
    auto stream = Checked();
    return stream && stream->IsPaused();
}

float PlayingSound::Volume() const {
    auto stream = Checked();
    return stream ? stream->OwnVolume() : 1.0f;
}

bool PlayingSound::Mute() const {
    auto stream = Checked();
    return stream && stream->IsMutedSelf();
}

bool PlayingSound::Loop() const {
    auto stream = Checked();
    if (!stream) return false;
    // A sequence keeps its own repeat count, so the source's loop flag is consulted only for a
    // single sound.
    if (stream->IsSequence()) return stream->SequenceRepeats() == -1;
    auto* source = stream->source();
    return source && source->Loop();
}

bool PlayingSound::IgnoreListenerPause() const {
    auto stream = Checked();
    auto* source = stream ? stream->source() : nullptr;
    return source && source->IgnoreListenerPause();
}

Engine::AudioClip* PlayingSound::Clip() const {
    auto stream = Stream();
    auto* source = stream ? stream->source() : nullptr;
    return source ? source->Clip() : nullptr;
}

float PlayingSound::Time() const {
    auto stream = Checked();
    auto* source = stream ? stream->source() : nullptr;
    return source ? source->Time() : 0.0f;
}

int32_t PlayingSound::Loops() const {
    auto stream = Checked();
    if (!stream) return 0;
    if (stream->IsSequence()) return stream->SequenceRepeats();
    auto* source = stream->source();
    // A single sound has no count to report, so the answer is either -1 for endless or 0.
    return source && source->Loop() ? -1 : 0;
}

float PlayingSound::Pitch() const {
    auto stream = Checked();
    return stream ? stream->OwnPitch() : 1.0f;
}

Engine::AudioMixerGroup* PlayingSound::MixerGroup() const {
    auto stream = Checked();
    auto* source = stream ? stream->source() : nullptr;
    return source ? source->OutputAudioMixerGroup() : nullptr;
}

float PlayingSound::Length() const {
    // Uses Stream rather than Checked, so asking for the length of a finished sound isn't logged.
    auto stream = Stream();
    return stream ? stream->GetLength() : 0.1f;
}

float PlayingSound::TimeLeft() const {
    auto stream = Checked();
    return stream ? stream->GetTimeLeft() : 0.1f;
}

const PlayingSound& PlayingSound::Volume(float volume) const {
    if (auto stream = Checked()) stream->SetVolume(volume < 0.0f ? 1.0f : volume);
    return *this;
}

const PlayingSound& PlayingSound::Pitch(float pitch) const {
    if (auto stream = Checked()) stream->SetPitch(pitch);
    return *this;
}

const PlayingSound& PlayingSound::MixerGroup(Engine::AudioMixerGroup* group) const {
    if (auto stream = Checked()) stream->SetOutputMixerGroup(group);
    return *this;
}

const PlayingSound& PlayingSound::Loops(int32_t repetitions) const {
    if (auto stream = Checked()) stream->SetLoops(repetitions);
    return *this;
}

// Goes through Loops, so a sequence and a single sound are both handled by the stream; false
// becomes 0 repetitions.
const PlayingSound& PlayingSound::Loop(bool loop) const { return Loops(loop ? -1 : 0); }

const PlayingSound& PlayingSound::Mute(bool mute) const {
    if (auto stream = Checked()) stream->SetMute(mute);
    return *this;
}

const PlayingSound& PlayingSound::Time(float seconds) const {
    auto stream = Checked();
    if (auto* source = stream ? stream->source() : nullptr) source->SetTime(seconds);
    return *this;
}

const PlayingSound& PlayingSound::FadeVolume(float target, float duration, Engine::Action<> callback) const {
    if (auto stream = Checked()) stream->SetSmoothVolume(duration, target, std::move(callback));
    return *this;
}

const PlayingSound& PlayingSound::Pause(bool paused) const {
    if (auto stream = Checked()) stream->Pause(paused);
    return *this;
}

void PlayingSound::Stop() const {
    // Stopping a sound that has already ended is normal, so it passes without a log entry.
    if (auto stream = Stream()) stream->Stop();
}

void PlayingSound::Stop(float fade_duration) const {
    if (auto stream = Stream()) stream->Stop(fade_duration);
}

// An action given too late still runs, on the next frame, so a caller waiting for a short sound
// isn't left hanging and its action never runs inside this call.
const PlayingSound& PlayingSound::OnComplete(Engine::Action<> action) const {
    if (!action) return *this;
    if (auto stream = Checked()) {
        // An endless sound is reported in the editor, but the listener is added all the same.
        if (Utility::EditorBridge::isEditor() && Loops() < 0)
            TavroDebugExtensions::Error(TavroDebug::Audio, AudioStream::wrongOnCompleteSubscribe);
        stream->AddCompleteListener(std::move(action));
    } else {
        NextFrameCall::Add(std::move(action));
    }
    return *this;
}

const PlayingSound& PlayingSound::OnStop(Engine::Action<> action) const {
    if (!action) return *this;
    if (auto stream = Checked())
        stream->OnStop += std::move(action);
    else
        NextFrameCall::Add(std::move(action));
    return *this;
}

// Detaches the handle and all its copies while the sound plays on. The stream is locked directly
// instead of through Stream, so the listener is removed even from one that isn't playing. Later
// checked accesses still log, because the state itself remains.
void PlayingSound::Dispose() {
    if (!state) return;
    if (auto stream = state->stream.lock()) stream->OnStop -= state->onStreamStop;
    state->stream.reset();
}

bool PlayingSound::TryGetSource(Engine::AudioSource*& source) const {
    // Cleared first, so every false return leaves the caller with null.
    source = nullptr;
    auto stream = Checked();
    if (!stream || !stream->source()) return false;
    if (!stream->IsPooled()) return false;
    source = stream->source();
    return true;
}

// A wait ends only when the sound is gone and IsValidPlay returns true.
bool PlayingSound::KeepWaiting() {
    if (Stream()) return true;
    return !AudioControllerBase::IsValidPlay();
}

// Two empty handles are not equal here, although operator== treats them as equal.
bool PlayingSound::Equals(const PlayingSound& other) const {
    auto stream = Stream();
    return stream && stream == other.Stream();
}

}  // namespace Tavro::Audio

/*
 * Collects the options of a sound until its start, then turns them into a StreamRequest for a
 * stream of the chosen group. The setters write fields while playingSound is unset; afterwards
 * volume, loops, pitch, mixer group and listeners go to the started sound, and the options guarded
 * by CheckNotStarted are refused with an error. StartOn sets playingSound on each path, if need be
 * to an empty sound, so a refused start also ends the building phase. ParseSoundNames stands
 * apart: it turns a name list into clips and pauses.
 */
#include "tavro/core/audio/AudioHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/AudioStream.h"
#include "tavro/core/audio/AudioStreamContainer.h"
#include "tavro/core/services/DelayedCallHandler.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Audio {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {

Engine::Action<> Chain(Engine::Action<> first, Engine::Action<> second) {
    if (!first) return second;
    if (!second) return first;
    return [first, second] {
        first();
        second();
    };
}

}  // namespace

// With a and b found and x not, the entries a, ||1.5, x, ||0.5, b, ||2 give clips a, b and pauses
// 0, 2, 2: a pause before a missing name carries over to the next found clip.
ParsedNames ParseSoundNames(const std::vector<std::string>& entries,
                            const std::function<Engine::AudioClip*(const std::string&)>& lookup) {
    ParsedNames parsed;
    const std::string_view marker = AudioControllerBase::PAUSE;
    float pending = 0.0f;
    for (const std::string& entry : entries) {
        std::string_view text = entry;
        if (text.starts_with(marker)) {
            text.remove_prefix(marker.size());
            float value = 0.0f;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The number must fill the whole rest of the entry; otherwise it adds nothing, and the
            // entry is still not looked up as a clip name.
            if (ec == std::errc() && end == text.data() + text.size()) pending += value;
            continue;
        }
        Engine::AudioClip* clip = lookup(entry);
        if (!clip) continue;
        parsed.pauses.push_back(pending);
        parsed.clips.push_back(clip);
        pending = 0.0f;
    }
    // This makes the pause list one longer than the clip list, which the sequence reads as a pause
    // after its last clip. Pauses without a single clip are dropped.
    if (!parsed.clips.empty() && pending > 0.0f) parsed.pauses.push_back(pending);
    return parsed;
}

bool AudioHandler::CheckNotStarted(std::string_view option) const {
    if (!playingSound) return true;
    TavroDebugExtensions::Error(TavroDebug::Audio, "Can't be changed " + std::string(option) + " after start");
    return false;
}

AudioHandler& AudioHandler::Group(int32_t index) {
    if (CheckNotStarted("Group")) stream_group_id = index;
    return *this;
}

AudioHandler& AudioHandler::AllowDuplicate(bool allow) {
    if (CheckNotStarted("AllowDuplicate")) duplicates_allowed = allow;
    return *this;
}

AudioHandler& AudioHandler::IgnorePause(bool ignore) {
    if (CheckNotStarted("Ignore Pause")) ignore_pause = ignore;
    return *this;
}

AudioHandler& AudioHandler::Intervals(std::vector<float> pauses) {
    if (CheckNotStarted("Intervals")) intervals = std::move(pauses);
    return *this;
}

AudioHandler& AudioHandler::AddIntervals(const std::vector<float>& pauses) {
    if (pauses.empty() || !CheckNotStarted("Intervals")) return *this;
    if (!intervals) intervals.emplace();
    // Padding with zeros lets the sums run over the longer list: {1} plus {0.5, 2} becomes {1.5,
    // 2}, while a longer existing list keeps its tail.
    if (intervals->size() < pauses.size()) intervals->resize(pauses.size(), 0.0f);
    for (size_t i = 0; i < pauses.size(); ++i) (*intervals)[i] += pauses[i];
    return *this;
}

AudioHandler& AudioHandler::StartTime(float seconds) {
    if (CheckNotStarted("StartTime")) start_time = seconds;
    return *this;
}

AudioHandler& AudioHandler::Volume(float volume_) {
    if (playingSound)
        playingSound->Volume(volume_);
    else
        volume = volume_ < 0.0f ? 1.0f : volume_;
    return *this;
}

AudioHandler& AudioHandler::Loop(bool loop_) {
    if (playingSound) {
        playingSound->Loop(loop_);
        return *this;
    }
    loop = loop_;
    // Both fields are kept in step: loop drives a single clip on its source, repeats drives a
    // sequence, where -1 is endless and 0 means one pass.
    repeats = loop_ ? -1 : 0;
    return *this;
}

AudioHandler& AudioHandler::Loops(int32_t repetitions) {
    if (playingSound) {
        playingSound->Loops(repetitions);
        return *this;
    }
    loop = repetitions < 0;
    repeats = repetitions;
    return *this;
}

AudioHandler& AudioHandler::Pitch(float pitch_) {
    if (playingSound)
        playingSound->Pitch(pitch_);
    else
        pitch = pitch_;
    return *this;
}

AudioHandler& AudioHandler::MixerGroup(Engine::AudioMixerGroup* group) {
    if (playingSound)
        playingSound->MixerGroup(group);
    else
        mixer_group = group;
    return *this;
}

AudioHandler& AudioHandler::OnComplete(Engine::Action<> action) {
    if (playingSound) {
        playingSound->OnComplete(std::move(action));
        return *this;
    }
    complete_action = Chain(std::move(complete_action), std::move(action));
    return *this;
}

AudioHandler& AudioHandler::OnStop(Engine::Action<> action) {
    if (playingSound) {
        playingSound->OnStop(std::move(action));
        return *this;
    }
    stop_action = Chain(std::move(stop_action), std::move(action));
    return *this;
}

AudioHandler& AudioHandler::DisableManagedStopCall() {
    managed_call_stop = false;
    return *this;
}

bool AudioHandler::isSoundStarted() const { return playingSound && !playingSound->IsEmpty(); }

// A looping single clip has repeats -1 and still counts as single, because its source does the
// looping; one clip with repeats 2 needs a sequence.
bool AudioHandler::IsSingle() const {
    return audio_clips.size() <= 1 && repeats <= 1 && (!intervals || intervals->empty());
}

// Clips of 2 and 3 seconds with pauses 0 and 1, pitch 1 and a 0.02 second frame give 0.1 + 2.02 +
// 4.02 = 6.14. A null clip adds no length, but its pause moves on to the next clip.
float AudioHandler::CalculateFullLength() const {
    float total = 0.1f;
    float pending = 0.0f;
    const float frame = Engine::Time::DeltaTime();
    for (size_t i = 0; i < audio_clips.size(); ++i) {
        if (intervals && i < intervals->size()) pending += (*intervals)[i];
        if (!audio_clips[i]) continue;
        total += frame + pending + (pitch == 0.0f ? 0.0f : audio_clips[i]->Length() / std::fabs(pitch));
        pending = 0.0f;
    }
    return total + pending;
}

PlayingSound AudioHandler::Playing() {
    if (!playingSound) return Start();
    return *playingSound;
}

std::optional<PlayingSound> AudioHandler::StartPhrase(Engine::Action<bool> animation_action) {
    if (!playingSound) LikeVoice();
    if (AudioControllerBase::GetGroup(stream_group_id).IsMuted()) return std::nullopt;
    if (animation_action) {
        animation_action(true);
        OnComplete([animation_action] { animation_action(false); });
    }
    return Playing();
}

AudioHandler::operator float() {
    if (playingSound) return playingSound->TimeLeft();
    auto stream = Start().Stream();
    return stream ? stream->GetLength() : 0.1f;
}

PlayingSound AudioHandler::StartOn(Engine::AudioSource* source) {
    if (audio_clips.empty()) {
        // No stream will exist to fire the listeners, so both are handed to NextFrameCall instead
        // of being called before the caller has its return value.
        if (complete_action) NextFrameCall::Add(complete_action);
        if (stop_action) NextFrameCall::Add(stop_action);
        playingSound = PlayingSound::Empty();
        return *playingSound;
    }
    if (!AudioControllerBase::IsValidPlay()) {
        // On the persistent host: the refusal happens in the outgoing scene, whose routines end with it.
        if (stop_action) DelayedCallHandler::Invoke(this, stop_action, 1.0f, false, true);
        playingSound = PlayingSound::Empty();
        return *playingSound;
    }
    AudioStreamContainer& group = AudioControllerBase::GetGroup(stream_group_id);
    // Joining compares only the first clip's name. The running sound keeps its listeners beside
    // the new ones and takes this request's volume, pitch, mixer group and loops, but not its
    // start time, pauses or ignore_pause.
    if (!duplicates_allowed && audio_clips.front()) {
        PlayingSound joined = group.GetPlaying(audio_clips.front()->Name());
        if (auto running = joined.Stream()) {
            if (complete_action) running->AddCompleteListener(complete_action);
            if (stop_action) running->OnStop += stop_action;
            running->SetVolume(volume);
            running->SetPitch(pitch);
            running->SetOutputMixerGroup(mixer_group);
            // A sequence can take any count, but a started single clip rejects more than 1, so it
            // gets only endless or once: repeats 3 arrives there as 0.
            running->SetLoops(running->IsSequence() ? repeats : (loop ? -1 : 0));
            complete_action = {};
            playingSound = joined;
            return joined;
        }
    }
    group.OnPrepareNewSound();
    auto stream = source ? AudioStream::Create(source, group) : group.GetEmpty();
    StreamRequest request;
    request.clips = audio_clips;
    request.loop = loop;
    request.volume = volume;
    request.pitch = pitch;
    request.startTime = start_time;
    request.ignorePause = ignore_pause;
    request.mixerGroup = mixer_group;
    request.managedStopCall = managed_call_stop;
    request.repeats = repeats;
    if (intervals) request.intervals = *intervals;
    if (!IsSingle()) request.sequenceLength = CalculateFullLength();
    request.onComplete = complete_action;
    request.onStop = stop_action;
    playingSound = stream->Play(request, IsSingle()) ? PlayingSound(stream) : PlayingSound::Empty();
    complete_action = {};
    return *playingSound;
}

}  // namespace Tavro::Audio

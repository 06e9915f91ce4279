/*
 * Keeps one group's volume and mute and pools the streams that play its sounds. Volume changes
 * pass through ApplyVolume, which updates the streams, then RaiseVolumeChanged, which tells
 * listeners; a timed change does both on every step of the Fade routine. The stop and query
 * methods work on the shared elements list, and several of them finish through RaiseCounter so
 * that listeners can add sounds of their own. Loops that stop streams walk a copy of elements,
 * because UnbindStream erases from that list.
 */
#include "tavro/core/audio/AudioStreamContainer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "tavro/core/CatchedException.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Audio {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {
// A fade changes the volume five times a second, so a fade of this length or shorter lands on its
// first step.
constexpr float kFadeStep = 0.2f;  // seconds of real time per group fade step
constexpr float kLandSlack = 1e-6f;  // so float drift costs no extra step
}

// With nothing saved, the group starts at volume 1 and unmuted; only a stored 1 counts as muted.
// The body builds its keys from stream_type_name because name has already been moved from. The
// holder is kept across scene loads since GetEmpty adds sources to it throughout the run.
AudioStreamContainer::AudioStreamContainer(const AudioGroupSettings& settings, std::string name)
    : stream_type_name(std::move(name)), group_settings(settings), solo_playing(settings.isSoloGroup) {
    volume = Engine::Prefs::GetFloat(settings_volume_pref + stream_type_name, 1.0f);
    mute = Engine::Prefs::GetInt(settings_muted_pref + stream_type_name, 0) == 1;
    auto* holder = Engine::GameObject::Create("[" + stream_type_name + "] AudioSources");
    Engine::Object::DontDestroyOnLoad(holder);
    src_parent = holder;
}

AudioStreamContainer::~AudioStreamContainer() {
    // The fade goes first because its routine holds a raw pointer to this object and would
    // otherwise resume on a destroyed group.
    CoroutineHandler::Stop(fadeVolumeAction);
    // The copy also shares ownership, so each stream outlives its own Stop call even if it is
    // unbound meanwhile.
    auto snapshot = elements;
    for (const auto& stream : snapshot) stream->Stop();
}

// The group value is stored before the loop, so whatever a stream reads from the group during
// SetVolume is already new. Each stream is handed its own volume again, which keeps that separate
// from the group's.
void AudioStreamContainer::ApplyVolume(float value) {
    volume = value;
    for (const auto& stream : elements) stream->SetVolume(stream->OwnVolume());
}

// Listeners get the product with the settings multiplier, not the bare volume: 0.5 with a
// multiplier of 0.8 arrives as 0.4. An exception is logged and swallowed here so that it can't end
// a running fade.
void AudioStreamContainer::RaiseVolumeChanged() {
    try {
        OnGroupVolumeChanged.Raise(VolumeMultiplierForStreams());
    } catch (...) {
        CatchedException::Log("Audio group " + stream_type_name, std::current_exception());
    }
}

void AudioStreamContainer::SaveVolume(float value) {
    Engine::Prefs::SetFloat(settings_volume_pref + stream_type_name, value);
    NextFrameCall::SavePrefs();
}

void AudioStreamContainer::SetVolume(float value, bool save_prefs) {
    if (save_prefs) SaveVolume(value);
    ApplyVolume(value);
    RaiseVolumeChanged();
}

void AudioStreamContainer::SetVolume(float value, float duration, bool save_prefs) {
    if (duration <= 0.0f) {
        SetVolume(value, save_prefs);
        return;
    }
    const float target = std::clamp(value, 0.0f, 1.0f);
    // The end value is saved up front, so the stored volume is the target even if the fade is
    // stopped halfway.
    if (save_prefs) SaveVolume(target);
    // Two fades with different targets would pull the volume back and forth, so the old one ends
    // before the new one starts.
    CoroutineHandler::Stop(fadeVolumeAction);
    fadeVolumeAction = CoroutineHandler::Start(Fade(this, target, duration), false);
}

Engine::Routine AudioStreamContainer::Fade(AudioStreamContainer* self, float target, float duration) {
    // The step is fixed from the starting distance: from 1 to 0 over 1 second it is 0.2, giving
    // 0.8, 0.6, 0.4, 0.2 and 0.
    const float step = (1.0f / duration) * std::fabs(self->volume - target) * kFadeStep;
    while (self->volume != target) {
        float v = self->volume;
        // The last step assigns the target itself, since the loop compares floats exactly and
        // adding steps could miss it for ever. The slack covers a remainder that rounding left
        // slightly larger than one step.
        self->ApplyVolume(std::fabs(target - v) <= step + kLandSlack ? target : v + (target > v ? step : -step));
        self->RaiseVolumeChanged();
        co_await Engine::WaitRealSeconds(kFadeStep);
    }
    // Clears the handle once the fade has run out, so it no longer refers to a finished routine.
    self->fadeVolumeAction = {};
}

void AudioStreamContainer::Mute(bool param, bool save_prefs) {
    mute = param;
    if (save_prefs) {
        Engine::Prefs::SetInt(settings_muted_pref + stream_type_name, param ? 1 : 0);
        NextFrameCall::SavePrefs();
    }
    // A stream muted on its own is skipped, so unmuting the group doesn't make it audible. Streams
    // without a source are passed over.
    for (const auto& stream : elements)
        if (!stream->IsMutedSelf())
            if (auto* source = stream->source()) source->SetMute(param);
    groupMuted.Invoke(param);
}

// Sources go back to their stream's own pitch whether the flag is turned on or off, after the flag
// is stored.
void AudioStreamContainer::SetHandleTimeScale(bool handle) {
    handle_time_scale = handle;
    for (const auto& stream : elements)
        if (auto* source = stream->source()) source->SetPitch(stream->OwnPitch());
}

// The counter is shared by reference through all listeners. If one throws, the error is logged and
// what was added before it still counts for the caller.
void AudioStreamContainer::RaiseCounter(const Engine::Event<const std::string&, int32_t&>& event,
                                        const std::string& name, int32_t& counter) {
    try {
        event.Raise(name, counter);
    } catch (...) {
        CatchedException::Log("Audio group " + stream_type_name, std::current_exception());
    }
}

int32_t AudioStreamContainer::StopSound(std::string_view snd_name, float fade_duration) {
    // An empty name must not reach the event, where it stands for no particular sound.
    if (snd_name.empty()) return 0;
    std::string name(snd_name);
    std::ostringstream fade;
    fade << fade_duration;
    TavroDebugExtensions::Log(TavroDebug::Audio, "StopSound " + name + " with fade " + fade.str());
    int32_t counter = 0;
    auto snapshot = elements;
    for (const auto& stream : snapshot) {
        // The match covers the whole sequence, so a sequence is stopped even when the named clip
        // is not the one sounding now.
        if (!stream->IsPlayingClip(name, true)) continue;
        stream->Stop(fade_duration);
        ++counter;
    }
    // Listeners start from the number stopped here: with two streams stopped and a listener adding
    // one, the caller gets 3.
    RaiseCounter(OnStopSound, name, counter);
    return counter;
}

void AudioStreamContainer::StopSounds(float fade_duration) {
    auto snapshot = elements;
    // The count is taken before stopping and covers every bound stream.
    auto counter = static_cast<int32_t>(snapshot.size());
    for (const auto& stream : snapshot) stream->Stop(fade_duration);
    RaiseCounter(OnStopSound, std::string(), counter);
}

bool AudioStreamContainer::IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence) {
    if (snd_name.empty()) return false;
    for (const auto& stream : elements)
        if (stream->IsPlayingClip(snd_name, searchInWholeSequence)) return true;
    // Listeners are asked only when no stream of the group matches, and any count above zero means
    // yes.
    int32_t counter = 0;
    RaiseCounter(OnSoundPlayingRequest, std::string(snd_name), counter);
    return counter > 0;
}

bool AudioStreamContainer::IsSoundPlayingAny() {
    for (const auto& stream : elements)
        if (stream->IsPlaying()) return true;
    int32_t counter = 0;
    RaiseCounter(OnSoundPlayingRequest, std::string(), counter);
    return counter > 0;
}

// Only the group's own streams are searched, without asking listeners, because a handle needs a
// stream to wrap.
PlayingSound AudioStreamContainer::GetPlaying(std::string_view snd_name) const {
    if (snd_name.empty()) return PlayingSound::Empty();
    for (const auto& stream : elements)
        if (stream->IsPlayingClip(snd_name, true)) return PlayingSound(stream);
    return PlayingSound::Empty();
}

std::vector<PlayingSound> AudioStreamContainer::GetAllPlaying() const {
    std::vector<PlayingSound> out;
    for (const auto& stream : elements)
        if (stream->IsPlaying()) out.emplace_back(stream);
    return out;
}

// A stream is reused only if it is idle and sits on the holder; one attached to another object is
// never handed out. Otherwise a new source is added to the holder. Nothing is put into elements
// here, as membership goes through BindStream.
std::shared_ptr<AudioStream> AudioStreamContainer::GetEmpty() {
    Engine::GameObject* holder = src_parent.Get();
    for (const auto& stream : elements)
        if (holder && stream->IsAttachedTo(holder) && !stream->IsPlaying()) return stream;
    TavroDebugExtensions::Log(TavroDebug::Audio, "Creating new stream on group " + stream_type_name);
    // The editor report starts when 16 streams already exist and a further one is needed. It lists
    // just the playing ones, numbered by their place in elements.
    if (Utility::EditorBridge::isEditor() && elements.size() > 15) {
        std::string text = "Too many [" + std::to_string(elements.size()) + "] sound streams are created for " +
                           stream_type_name + " group.\nIt is recommended to take measures to reduce their number.\n"
                           "List active streams now:\n";
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i]->IsPlaying()) text += std::to_string(i) + ". " + elements[i]->GetClipName() + "\n";
        TavroDebugExtensions::Error(TavroDebug::Audio, text);
    }
    ENGINE_ASSERT(holder, "group holders live for the whole run");
    return AudioStream::Create(holder->AddComponent<Engine::AudioSource>(), *this);
}

void AudioStreamContainer::BindStream(std::shared_ptr<AudioStream> stream) { elements.push_back(std::move(stream)); }

// Compares addresses, so a caller needs no shared pointer, and an unknown stream changes nothing.
// Erasing may release the last owner, so the reference must not be used afterwards.
void AudioStreamContainer::UnbindStream(const AudioStream& stream) {
    auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& s) { return s.get() == &stream; });
    if (it != elements.end()) elements.erase(it);
}

// For a solo group, stops the other sounds before a new one starts. A stream with a completion
// listener is left playing and reported, and taken off the count: of three streams with one such
// listener, two are stopped and listeners receive 2.
void AudioStreamContainer::OnPrepareNewSound() {
    if (!solo_playing) return;
    auto snapshot = elements;
    auto counter = static_cast<int32_t>(snapshot.size());
    for (const auto& stream : snapshot) {
        if (stream->HasCompleteListener()) {
            --counter;
            TavroDebugExtensions::Error(TavroDebug::Audio, "[" + stream_type_name + "] Sound " +
                                                               stream->GetClipName() +
                                                               " cannot be stopped due to SOLO playback, as it has "
                                                               "listeners for OnComplete.");
            continue;
        }
        stream->Stop(0.0f);
    }
    RaiseCounter(OnStopSound, std::string(), counter);
}

}  // namespace Tavro::Audio

/*
 * Drives one OpenAL source from the flags playing_, paused_ and started_. Play, Pause, UnPause and
 * the pitch and pause setters change the wanted state, and ApplyPlayState brings the device source
 * into line with it. The device source is made on the first Play; until then settings live in the
 * fields and EnsureHandle pushes them across. A clip can end without any call here, so SyncEnded
 * polls the device before the state is read or changed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"

namespace Engine {
namespace {

ALint DeviceState(uint32_t handle) {
    ALint state = AL_INITIAL;
    alGetSourcei(handle, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() { ReleaseHandle(); }

void AudioSource::SetClip(AudioClip* clip) {
    // Stopping also drops the pending offset, which was clamped to the old clip's length.
    Stop();
    clip_ = clip;
}

bool AudioSource::EnsureHandle() {
    if (handle_ != 0) return true;
    if (!AudioDevice::IsAvailable()) return false;
    alGetError();
    ALuint handle = 0;
    alGenSources(1, &handle);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("AudioSource: the audio device has no source left; '" + Name() + "' stays silent", this);
        return false;
    }
    handle_ = handle;
    // Positions are sent already relative to the listener, so the device's own listener never has
    // to move.
    alSourcei(handle_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(handle_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // The setters skip the device while handle_ is 0, so the values stored until now are applied
    // here.
    alSourcei(handle_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    ApplyGain();
    ApplyPitch();
    AudioDevice::Register(this);
    return true;
}

void AudioSource::ReleaseHandle() {
    playing_ = paused_ = started_ = false;
    pendingOffset_ = 0;
    if (handle_ == 0) return;
    alSourceStop(handle_);
    // Detaching the buffer allows the device to delete it afterwards.
    alSourcei(handle_, AL_BUFFER, 0);
    alDeleteSources(1, &handle_);
    handle_ = 0;
    boundBuffer_ = 0;
    AudioDevice::Unregister(this);
}

void AudioSource::Play() {
    AudioClip* clip = clip_.Get();
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play '" + Name() + "', the source is disabled", this);
        return;
    }
    if (!EnsureHandle()) return;
    // Must come before the buffer changes: OpenAL rejects a new buffer on a playing or paused
    // source.
    alSourceStop(handle_);  // rewinds
    uint32_t buffer = AudioDevice::BufferOf(*clip);
    if (buffer != boundBuffer_) {
        alSourcei(handle_, AL_BUFFER, static_cast<ALint>(buffer));
        boundBuffer_ = buffer;
    }
    playing_ = true;
    paused_ = false;
    // Makes ApplyPlayState start the source anew from pendingOffset_, even if it was already
    // playing.
    started_ = false;
    ApplyPlayState();
}

void AudioSource::Stop() {
    if (handle_ != 0) alSourceStop(handle_);
    playing_ = paused_ = started_ = false;
    pendingOffset_ = 0;
}

void AudioSource::Pause() {
    SyncEnded();
    if (!playing_ || paused_) return;
    paused_ = true;
    ApplyPlayState();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    ApplyPlayState();
}

bool AudioSource::IsPlaying() const {
    SyncEnded();
    return playing_ && !paused_;
}

void AudioSource::SyncEnded() const {
    // Without the started_ check, a source held since Play would have a device state of initial or
    // stopped and be taken for one that ended.
    if (handle_ == 0 || !playing_ || !started_) return;
    ALint state = DeviceState(handle_);
    if (state != AL_STOPPED && state != AL_INITIAL) return;
    playing_ = paused_ = started_ = false;
    pendingOffset_ = 0;
}

void AudioSource::ApplyPlayState() {
    if (handle_ == 0) return;
    SyncEnded();
    if (!playing_) return;
    // Pitch 0 is a hold because OpenAL takes only positive pitches; ApplyPitch never sends it. The
    // negated comparison counts NaN as held too.
    bool held = paused_ || !(pitch_ > 0.0f) || (AudioListener::IsPaused() && !ignoreListenerPause_);
    if (!started_) {
        if (held) return;  // starts from pendingOffset_ once released
        if (boundBuffer_ == 0) {  // an empty clip ends at once
            playing_ = false;
            return;
        }
        alSourcei(handle_, AL_SAMPLE_OFFSET, pendingOffset_);
        alSourcePlay(handle_);
        started_ = true;
        pendingOffset_ = 0;
        return;
    }
    // Acts only on a mismatch; playing a source that already plays would restart it from the
    // beginning.
    ALint state = DeviceState(handle_);
    if (held && state == AL_PLAYING) alSourcePause(handle_);
    if (!held && state == AL_PAUSED) alSourcePlay(handle_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (handle_ != 0) alSourcei(handle_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

int32_t AudioSource::ClampSamples(int64_t samples) const {
    const AudioClip* clip = clip_.Get();
    int32_t frames = clip ? clip->Samples() : 0;
    if (frames <= 0) return 0;
    // The last valid position is one frame before the end: in a clip of 1000 frames, 1000 becomes
    // 999.
    return static_cast<int32_t>(std::clamp<int64_t>(samples, 0, frames - 1));
}

int32_t AudioSource::TimeSamples() const {
    SyncEnded();
    // started_ implies a live handle_, since ReleaseHandle clears both. Before the start the
    // pending offset is the position.
    if (!started_) return pendingOffset_;
    ALint offset = 0;
    alGetSourcei(handle_, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

void AudioSource::SetTimeSamples(int32_t samples) {
    SyncEnded();
    int32_t clamped = ClampSamples(samples);
    if (started_)
        alSourcei(handle_, AL_SAMPLE_OFFSET, clamped);
    else
        pendingOffset_ = clamped;
}

float AudioSource::Time() const {
    const AudioClip* clip = clip_.Get();
    if (!clip) return 0.0f;
    return static_cast<float>(static_cast<double>(TimeSamples()) / clip->Frequency());
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* clip = clip_.Get();
    if (!clip) return;
    double clamped = Mathf::ClampNaNToMin(seconds, 0.0f, clip->Length());
    // Setting 5 s on a clip of 44100 frames at 44100 Hz clamps to 1 s, rounds to 44100 and ends at
    // 44099.
    SetTimeSamples(ClampSamples(std::llround(clamped * clip->Frequency())));
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::ClampNaNToMin(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    if (handle_ != 0) alSourcef(handle_, AL_GAIN, mute_ ? 0.0f : volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = Mathf::NonNegative(pitch);
    // The new pitch is sent before a held source resumes, so it does not resume at the old one.
    ApplyPitch();
    ApplyPlayState();
}

void AudioSource::ApplyPitch() {
    if (handle_ != 0 && pitch_ > 0.0f) alSourcef(handle_, AL_PITCH, pitch_);
}

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Mathf::ClampNaNToMin(blend, 0.0f, 1.0f); }

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    ignoreListenerPause_ = ignore;
    ApplyPlayState();
}

// Only stored; neither gain nor placement reads it.
void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) { outputGroup_ = group; }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::UpdatePlacement(const Transform* listener) {
    ENGINE_ASSERT(handle_ != 0, "only sources holding a device source are placed");
    Vector3 heard = Vector3::Zero();
    if (spatialBlend_ > 0.0f) {
        Vector3 offset = transform()->Position();
        if (listener) offset = listener->InverseTransformDirection(offset - listener->Position());
        // Scaling pulls the source towards the listener: 10 units ahead at blend 0.25 becomes 2.5
        // ahead, sent as z = -2.5.
        heard = offset * spatialBlend_;
    }
    // Our space is left-handed with Z forward; the device's listener looks down -Z.
    alSource3f(handle_, AL_POSITION, heard.x, heard.y, -heard.z);
}

}  // namespace Engine

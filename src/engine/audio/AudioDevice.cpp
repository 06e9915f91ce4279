/*
 * Owns the single OpenAL device and context and tracks which sources and clips hold device
 * objects. Open falls back from the system output to loopback; BufferOf uploads clips on demand,
 * and sources register once they have a device source. The frame hook places the sources and, on
 * loopback, renders as much sound as the frame lasted. Teardown frees sources before buffers. The
 * state is reached through Storage, or through Run where the frame hook must be in place first.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/LazyFrameHook.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"

namespace Engine {
struct AudioDevice::State {
    AudioOutput preferred = AudioOutput::Loopback;
    std::string deviceName;
    bool tried = false;  // an open was attempted since the last close
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioOutput active = AudioOutput::Loopback;
    std::vector<AudioSource*> sources;  // those holding a device source
    std::vector<AudioClip*> clips;      // those holding a buffer
    bool capture = false;
    std::vector<float> captured;
    std::vector<float> scratch;
    double pendingFrames = 0.0;  // rendered time not yet a whole sample frame
};

// Never freed: clips and sources held by static objects may go away after static destruction began.
AudioDevice::State& AudioDevice::Storage() {
    static State* state = [] {
        std::atexit([] { AudioDevice::Close(); });
        return new State();
    }();
    return *state;
}

void AudioDevice::Render(State& s, int32_t frames) {
    if (frames <= 0) return;
    // Counts floats, not frames: 480 frames need 960 floats in stereo.
    s.scratch.resize(static_cast<size_t>(frames) * AudioDevice::kLoopbackChannels);
    alcRenderSamplesSOFT(s.device, s.scratch.data(), frames);
    if (s.capture) s.captured.insert(s.captured.end(), s.scratch.begin(), s.scratch.end());
}

// A fresh run starts its loopback clock and capture from nothing.
AudioDevice::State& AudioDevice::Run() {
    static LazyFrameHook hook(FramePhase::PostLateUpdate, 1000, &AudioDevice::FrameUpdate);
    auto& s = Storage();
    if (hook.Ensure()) {
        s.pendingFrames = 0.0;
        s.capture = false;
        s.captured.clear();
    }
    return s;
}

void AudioDevice::SetPreferredOutput(AudioOutput output, std::string deviceName) {
    auto& s = Storage();
    s.preferred = output;
    s.deviceName = std::move(deviceName);
}

AudioOutput AudioDevice::ActiveOutput() {
    Open();
    return Storage().active;
}

bool AudioDevice::IsAvailable() { return Open(); }

bool AudioDevice::Open() {
    auto& s = Run();
    // One attempt per open period: after a failure, later calls return false at once and do not
    // repeat the warning, until Close clears the flag.
    if (s.tried) return s.context != nullptr;
    s.tried = true;
    if (s.preferred == AudioOutput::System) {
        s.device = alcOpenDevice(s.deviceName.empty() ? nullptr : s.deviceName.c_str());
        if (s.device) {
            s.context = alcCreateContext(s.device, nullptr);
            if (!s.context) {
                alcCloseDevice(s.device);
                s.device = nullptr;
            }
        }
        if (s.context) {
            s.active = AudioOutput::System;
        } else {
            Log::Warning("Audio: no output device could be opened; sounds play on the silent loopback device");
        }
    }
    // Reached both when loopback was preferred and when the system output failed.
    if (!s.context) {
        s.active = AudioOutput::Loopback;
        // Pairs of key and value ended by 0. Stereo float output must match what Render allocates,
        // two floats per frame, or the render call would write a different amount than scratch
        // holds.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,            kLoopbackFrequency,
                                     ALC_HRTF_SOFT,            ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                                     0};
        s.device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (s.device &&
            alcIsRenderFormatSupportedSOFT(s.device, kLoopbackFrequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_TRUE)
            s.context = alcCreateContext(s.device, attributes);
        if (!s.context) {
            if (s.device) alcCloseDevice(s.device);
            s.device = nullptr;
            Log::Warning("Audio: no audio device could be opened; sounds are silent");
            return false;
        }
    }
    alcMakeContextCurrent(s.context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // A volume set while no context existed was only stored, since ApplyListener returns early
    // then; it reaches the device here.
    alListenerf(AL_GAIN, AudioListener::Volume());
    return true;
}

void AudioDevice::Close() {
    auto& s = Storage();
    // Iterates over a copy because ReleaseHandle unregisters the source, which erases it from
    // s.sources.
    auto sources = s.sources;
    for (auto* source : sources) source->ReleaseHandle();
    ENGINE_ASSERT(s.sources.empty(), "every source unregisters when it releases its device source");
    for (auto* clip : s.clips) {
        alDeleteBuffers(1, &clip->buffer_);
        clip->buffer_ = 0;
    }
    s.clips.clear();
    if (s.context) {
        // The context is detached before it is destroyed, and destroyed before its device is
        // closed; OpenAL will not close a device that still has contexts.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device) alcCloseDevice(s.device);
    s.device = nullptr;
    // Lets the next Open try again, picking up any output chosen in the meantime.
    s.tried = false;
    s.pendingFrames = 0.0;
}

// Going through Run makes a fresh run's reset happen before the flag is set, so the reset cannot
// switch it off afterwards.
void AudioDevice::SetCaptureEnabled(bool enabled) { Run().capture = enabled; }

const std::vector<float>& AudioDevice::LoopbackSamples() { return Run().captured; }

void AudioDevice::ClearLoopbackSamples() { Run().captured.clear(); }

void AudioDevice::RenderLoopback(int32_t frames) {
    if (!Open()) return;
    auto& s = Storage();
    if (s.active != AudioOutput::Loopback) return;
    Render(s, frames);
}

// Uploads a clip once and caches the id in it. Returns 0 on failure and leaves buffer_ at 0, so a
// later call tries again. An empty clip returns before the device is opened.
uint32_t AudioDevice::BufferOf(AudioClip& clip) {
    if (clip.buffer_ != 0) return clip.buffer_;
    if (clip.Samples() == 0 || !Open()) return 0;
    // Clears an error left by earlier calls, so the check below reports only on alGenBuffers.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes and covers all channels: 1000 stereo frames are 2000 samples, or 4000
    // bytes.
    alBufferData(buffer, format, clip.data_.data(), static_cast<ALsizei>(clip.data_.size() * sizeof(int16_t)),
                 clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("Audio: clip '" + clip.Name() + "' cannot be uploaded; it stays silent", &clip);
        return 0;
    }
    clip.buffer_ = buffer;
    Storage().clips.push_back(&clip);
    return buffer;
}

void AudioDevice::ReleaseClip(AudioClip& clip) {
    // A clip that was never uploaded touches neither OpenAL nor the shared state.
    if (clip.buffer_ == 0) return;
    auto& s = Storage();
    // A buffer attached to a source cannot be deleted.
    auto sources = s.sources;
    // Releasing a source resets its play state, so anything playing this clip stops. The loop runs
    // over a copy because each release erases from s.sources.
    for (auto* source : sources)
        if (source->boundBuffer_ == clip.buffer_) source->ReleaseHandle();
    alDeleteBuffers(1, &clip.buffer_);
    clip.buffer_ = 0;
    std::erase(s.clips, &clip);
}

void AudioDevice::Register(AudioSource* source) {
    auto& s = Run();
    ENGINE_ASSERT(std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end(),
                  "a source registers once, when it takes its device source");
    s.sources.push_back(source);
}

void AudioDevice::Unregister(AudioSource* source) { std::erase(Storage().sources, source); }

void AudioDevice::ApplyListener() {
    auto& s = Storage();
    if (!s.context) return;
    alListenerf(AL_GAIN, AudioListener::Volume());
    auto sources = s.sources;
    for (auto* source : sources) source->ApplyPlayState();
}

void AudioDevice::FrameUpdate() {
    auto& s = Storage();
    if (!s.context) return;
    AudioListener* listener = AudioListener::Current();
    const Transform* heard = listener ? listener->transform() : nullptr;
    // Placement comes before rendering, so the samples of this frame are mixed with this frame's
    // positions.
    for (auto* source : s.sources) source->UpdatePlacement(heard);
    if (s.active != AudioOutput::Loopback) return;
    // The fraction carries over to later frames: at 1/144 s a frame is worth 333.33 samples, so
    // three frames render 333, 333 and 334.
    s.pendingFrames += static_cast<double>(Time::UnscaledDeltaTime()) * kLoopbackFrequency;
    // A frame time such as 0.01 s is a hair short of 480 samples in float; that hair is not a sample short.
    double whole = std::floor(s.pendingFrames + 1e-3);
    // Can leave a tiny negative rest when the tolerance rounded up, which the next frame absorbs,
    // so the clock does not drift.
    s.pendingFrames -= whole;
    Render(s, static_cast<int32_t>(whole));
}

}  // namespace Engine

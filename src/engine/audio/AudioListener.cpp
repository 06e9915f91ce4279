/*
 * Keeps the global volume, the global pause and the list of enabled listeners in one shared state.
 * Setters store the new value first and then call the audio device, which reads it back and
 * applies it to the output and the sources.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/EnabledList.h"
#include "engine/math/Mathf.h"

namespace Engine {
namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
    EnabledList<AudioListener> enabled;
};

ListenerState& S() {
    static ListenerState state;
    return state;
}

}  // namespace

AudioListener::~AudioListener() { S().enabled.Remove(this); }

float AudioListener::Volume() { return S().volume; }

void AudioListener::SetVolume(float volume) {
    S().volume = Mathf::NonNegative(volume);
    AudioDevice::ApplyListener();
}

void AudioListener::SetPause(bool paused) {
    // An unchanged value returns early, so the sources are not walked for nothing.
    if (S().paused == paused) return;
    S().paused = paused;
    AudioDevice::ApplyListener();
}

bool AudioListener::IsPaused() { return S().paused; }

AudioListener* AudioListener::Current() { return S().enabled.Items().empty() ? nullptr : S().enabled.Items().back(); }

void AudioListener::OnEnable() {
    S().enabled.Add(this);
}

void AudioListener::OnDisable() { S().enabled.Remove(this); }

}  // namespace Engine

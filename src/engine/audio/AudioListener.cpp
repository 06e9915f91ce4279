#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/math/Mathf.h"

namespace Engine {
namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
    std::vector<AudioListener*> enabled;  // in the order they were enabled
};

ListenerState& S() {
    static ListenerState state;
    return state;
}

}  // namespace

AudioListener::~AudioListener() { std::erase(S().enabled, this); }

float AudioListener::Volume() { return S().volume; }

void AudioListener::SetVolume(float volume) {
    S().volume = Mathf::NonNegative(volume);
    AudioDevice::ApplyListener();
}

void AudioListener::SetPause(bool paused) {
    if (S().paused == paused) return;
    S().paused = paused;
    AudioDevice::ApplyListener();
}

bool AudioListener::IsPaused() { return S().paused; }

AudioListener* AudioListener::Current() { return S().enabled.empty() ? nullptr : S().enabled.back(); }

void AudioListener::OnEnable() {
    std::erase(S().enabled, this);
    S().enabled.push_back(this);
}

void AudioListener::OnDisable() { std::erase(S().enabled, this); }

}  // namespace Engine

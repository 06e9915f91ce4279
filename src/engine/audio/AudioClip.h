#pragma once
#include <string>

#include "engine/core/Object.h"

namespace Engine {

// PENDING(AudioEngine): a named clip only; the sample data and its playback come with the audio engine.
// A sound asset, loaded by Resources::LoadAllAudioClips. Main thread only.
class AudioClip : public Object {
public:
    explicit AudioClip(std::string name) { SetName(std::move(name)); }
};

}  // namespace Engine

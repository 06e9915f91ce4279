#pragma once
#include <string>

namespace Engine {
class AudioClip;
}

namespace Content {

// A language-independent sound by its file name, as a scene or template refers to the asset; null when there
// is none.
Engine::AudioClip* SoundAsset(const std::string& name);

}  // namespace Content

/*
 * Turns raw samples or encoded bytes into clips that own their PCM data. Load reads a file and
 * hands its bytes to Decode, which picks a decoder by content and passes the result to Create,
 * whose checks the private constructor relies on. The audio device keeps its buffer id inside the
 * clip, so the destructor goes back to the device to release it.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <limits>

#include "engine/audio/AudioDecoding.h"
#include "engine/audio/AudioDevice.h"
#include "engine/io/Files.h"

namespace Engine {

// Divides by channels, so callers must pass 1 or 2. frames_ is declared before data_, so the size
// is read before the vector is moved away.
AudioClip::AudioClip(std::string name, int32_t channels, int32_t frequency, std::vector<int16_t> interleaved)
    : channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int32_t>(interleaved.size() / static_cast<size_t>(channels))),
      data_(std::move(interleaved)) {
    SetName(std::move(name));
}

AudioClip::AudioClip(std::string name) : AudioClip(std::move(name), 1, kEmptyFrequency, {}) {}

AudioClip::~AudioClip() { AudioDevice::ReleaseClip(*this); }

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int32_t channels, int32_t frequency,
                                             std::vector<int16_t> interleaved) {
    if (channels != 1 && channels != 2) return nullptr;
    if (frequency < 1) return nullptr;
    if (interleaved.size() % static_cast<size_t>(channels) != 0) return nullptr;
    // frames_ is an int32_t, so a longer clip is refused here instead of being cut by the
    // constructor's cast.
    if (interleaved.size() / static_cast<size_t>(channels) > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return nullptr;
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

std::unique_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> bytes, std::string* error) {
    bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    auto decoded = ogg ? DecodeOggVorbis(bytes, error) : DecodeWav(bytes, error);
    if (!decoded) return nullptr;
    auto clip = Create(std::move(name), decoded->channels, decoded->frequency, std::move(decoded->samples));
    if (!clip && error) *error = "the decoded sound is out of range";
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes) {
        if (error) *error = "cannot read " + path.string();
        return nullptr;
    }
    return Decode(path.stem().string(), *bytes, error);
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(frames_) / static_cast<double>(frequency_));
}

}  // namespace Engine

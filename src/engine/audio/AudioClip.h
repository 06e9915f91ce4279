#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// A decoded sound asset, named by the clip (Resources::LoadAllAudioClips loads a folder of them). Samples are
// 16-bit, channels interleaved; the audio device uploads them on first play. Main thread only.
class AudioClip final : public Object {
public:
    // An empty clip: no samples.
    explicit AudioClip(std::string name);
    ~AudioClip() override;

    // Null for a channel count other than 1 or 2, a frequency below 1, or a sample count that is not a whole
    // number of frames.
    static std::unique_ptr<AudioClip> Create(std::string name, int32_t channels, int32_t frequency,
                                             std::vector<int16_t> interleaved);
    // WAV or Ogg Vorbis by content. Null, with the reason in `error`, when it does not decode.
    static std::unique_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes,
                                             std::string* error = nullptr);
    // Named by the file name without extension. Null, with the reason in `error`, when it cannot be read.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& path, std::string* error = nullptr);

    static constexpr int32_t kEmptyFrequency = 44100;

    float Length() const;  // seconds
    int32_t Samples() const { return frames_; }  // per channel
    int32_t Channels() const { return channels_; }
    int32_t Frequency() const { return frequency_; }
    std::span<const int16_t> Data() const { return data_; }

private:
    AudioClip(std::string name, int32_t channels, int32_t frequency, std::vector<int16_t> interleaved);
    friend class AudioDevice;

    int32_t channels_;
    int32_t frequency_;
    int32_t frames_;
    std::vector<int16_t> data_;
    uint32_t buffer_ = 0;  // the device's buffer, 0 until uploaded
};

}  // namespace Engine

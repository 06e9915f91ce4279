#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Decoded sound: 16-bit samples, channels interleaved.
struct DecodedAudio {
    int32_t channels = 0;
    int32_t frequency = 0;
    std::vector<int16_t> samples;
};

// RIFF/WAVE with PCM 8-bit (unsigned) or 16-bit samples, mono or stereo. None, with the reason in `error`,
// for anything else or a file whose chunks run past its end.
std::optional<DecodedAudio> DecodeWav(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Ogg Vorbis, mono or stereo. None, with the reason in `error`, when it does not decode.
std::optional<DecodedAudio> DecodeOggVorbis(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace Engine

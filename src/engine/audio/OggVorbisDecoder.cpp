/*
 * Decodes a whole Ogg Vorbis stream in memory with stb_vorbis and copies the result into a
 * DecodedAudio. The library allocates the output with malloc, so each path after the decode call
 * frees it.
 */
#include <cstdlib>
#include <limits>

#include "engine/audio/AudioDecoding.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace Engine {

std::optional<DecodedAudio> DecodeOggVorbis(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<DecodedAudio> {
        if (error) *error = std::string("Ogg Vorbis: ") + why;
        return std::nullopt;
    };
    // stb_vorbis takes the length as an int, so larger inputs are refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return fail("the file is empty or too large");
    int channels = 0;
    int frequency = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &frequency, &output);
    if (frames < 0 || !output) {
        std::free(output);
        return fail("the stream does not decode");
    }
    if (channels != 1 && channels != 2) {
        std::free(output);
        return fail("only mono and stereo are supported");
    }
    DecodedAudio out;
    out.channels = channels;
    out.frequency = frequency;
    // frames counts samples per channel, so 300 stereo frames copy 600 values.
    out.samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    if (frequency <= 0) return fail("the sample rate is out of range");
    return out;
}

}  // namespace Engine

/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples with their channel count and
 * sample rate. DecodeWav walks the chunks in file order, remembers what the format chunk says and
 * returns once it has converted the first data chunk, so the format has to come first. Chunks of
 * other kinds are stepped over. A failed check ends the decode with an empty result and, if the
 * caller passed a string, a reason in it.
 */
#include <cstring>
#include <limits>

#include "engine/audio/AudioDecoding.h"

namespace Engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::optional<DecodedAudio> Fail(std::string* error, const char* why) {
    if (error) *error = std::string("WAV: ") + why;
    return std::nullopt;
}

}  // namespace

std::optional<DecodedAudio> DecodeWav(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t bits = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + pos;
        uint32_t size = ReadU32(header + 4);
        size_t body = pos + 8;
        // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap,
        // whereas body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) return Fail(error, "a chunk runs past the end of the file");
        const uint8_t* data = bytes.data() + body;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16) return Fail(error, "the format chunk is too short");
            uint16_t format = ReadU16(data);
            channels = ReadU16(data + 2);
            frequency = ReadU32(data + 4);
            bits = ReadU16(data + 14);
            if (format == kFormatExtensible) {
                // The sub-format GUID starts with the plain format tag.
                if (size < 40) return Fail(error, "the extensible format chunk is too short");
                format = ReadU16(data + 24);
            }
            if (format != kFormatPcm) return Fail(error, "only PCM samples are supported");
            // With the bit depth check below, this keeps the divisor used for the data chunk from
            // being zero.
            if (channels != 1 && channels != 2) return Fail(error, "only mono and stereo are supported");
            if (bits != 8 && bits != 16) return Fail(error, "only 8-bit and 16-bit samples are supported");
            if (frequency == 0 || frequency > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
                return Fail(error, "the sample rate is out of range");
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, "the data chunk comes before the format chunk");
            size_t bytesPerSample = bits / 8u;
            // Stereo 16-bit data of 10 bytes gives 10 / (2 * 2) = 2 frames, so 4 samples.
            size_t frames = size / (bytesPerSample * channels);  // a trailing partial frame is dropped
            DecodedAudio out;
            out.channels = channels;
            out.frequency = static_cast<int32_t>(frequency);
            out.samples.resize(frames * channels);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                if (bits == 8)
                    out.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
                else
                    out.samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i));
            }
            return out;
        }
        // The stored size leaves out the pad byte: a 5-byte body moves pos on by 6.
        pos = body + size + (size & 1u);  // chunks are padded to an even size
    }
    return Fail(error, haveFormat ? "there is no data chunk" : "there is no format chunk");
}

}  // namespace Engine

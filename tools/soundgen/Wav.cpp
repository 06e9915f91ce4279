/*
 * Turns a finished double buffer into the bytes of a WAV file in two steps: ToPcm normalises and
 * rounds, then EncodeWav puts the header before the samples. Both Put overloads append, so the
 * order of calls is the file layout.
 */
#include "soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace SoundGen {

std::vector<int16_t> ToPcm(const Buffer& sound, double peak) {
    double largest = 0;
    for (double x : sound) largest = std::max(largest, std::fabs(x));
    // Peak 0.5 with a largest sample of 2.0 gives 8191.75, so 2.0 becomes 16384. Silence gets gain
    // 0, avoiding a division by zero.
    const double gain = largest > 0 ? peak * 32767.0 / largest : 0.0;
    std::vector<int16_t> pcm;
    pcm.reserve(sound.size());
    for (double x : sound)
        pcm.push_back(static_cast<int16_t>(std::clamp<long>(std::lround(x * gain), -32767, 32767)));
    return pcm;
}

namespace {
// Lowest byte first, as RIFF requires on any host.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void Put(std::vector<uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<uint8_t>(c));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    // Counts all but the first 8 bytes: 100 samples give 236 in a 244-byte file.
    Put(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<uint32_t>(sampleRate), 4);
    Put(out, static_cast<uint32_t>(sampleRate) * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    Put(out, "data");
    Put(out, dataBytes, 4);
    for (int16_t s : samples) Put(out, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace SoundGen

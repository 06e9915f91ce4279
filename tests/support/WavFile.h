#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport {

// The fields of a RIFF/WAVE file with one format and one data chunk.
struct WavSpec {
    uint16_t format = 1;  // PCM
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extraChunk = false;  // an odd-sized chunk before the data
};

inline std::vector<uint8_t> WavBytes(const WavSpec& spec) {
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put32(0);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(spec.format);
    put16(spec.channels);
    put32(spec.rate);
    put32(spec.rate * spec.channels * spec.bits / 8u);
    put16(static_cast<uint16_t>(spec.channels * spec.bits / 8u));
    put16(spec.bits);
    if (spec.extraChunk) {
        tag("LIST");
        put32(3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    tag("data");
    put32(static_cast<uint32_t>(spec.data.size()));
    out.insert(out.end(), spec.data.begin(), spec.data.end());
    uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
    return out;
}

// A short silent mono file, as text for file writers.
inline std::string SilentWavText() {
    auto bytes = WavBytes({1, 1, 8000, 16, std::vector<uint8_t>(16, 0)});
    return {bytes.begin(), bytes.end()};
}

}  // namespace TestSupport

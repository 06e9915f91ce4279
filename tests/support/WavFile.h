#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport {

// The fields of a RIFF/WAVE file with one format and one data chunk.
struct WavLayout {
    uint16_t format = 1;  // PCM
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extraChunk = false;  // an odd-sized chunk before the data
};

inline std::vector<uint8_t> WavBytes(const WavLayout& layout) {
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
    put16(layout.format);
    put16(layout.channels);
    put32(layout.rate);
    put32(layout.rate * layout.channels * layout.bits / 8u);
    put16(static_cast<uint16_t>(layout.channels * layout.bits / 8u));
    put16(layout.bits);
    if (layout.extraChunk) {
        tag("LIST");
        put32(3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    tag("data");
    put32(static_cast<uint32_t>(layout.data.size()));
    out.insert(out.end(), layout.data.begin(), layout.data.end());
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

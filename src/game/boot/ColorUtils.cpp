/*
 * Converts colours between float channels and one packed 32-bit integer, and compares them with a
 * tolerance of about one byte step per channel.
 */
#include "game/boot/ColorUtils.h"

#include <algorithm>
#include <cmath>

namespace Marwendi {
namespace {
uint32_t Channel(float x) {
    if (!(x > 0.0f)) return 0;  // NaN too: it would pass a clamp unchanged
    x = std::min(x, 1.0f);
    // Rounds down: 0.5 gives 127.5 and is stored as 127.
    return static_cast<uint32_t>(std::floor(static_cast<double>(x) * 255.0));
}
}  // namespace

int32_t ColorUtils::EncodeSDR_RGBA(const Engine::Color& c) {
    uint32_t packed = (Channel(c.r) << 24) | (Channel(c.g) << 16) | (Channel(c.b) << 8) | Channel(c.a);
    // Opaque red packs to 0xFF0000FF, which is negative as a signed value.
    return static_cast<int32_t>(packed);
}

Engine::Color ColorUtils::DecodeSDR_RGBA(int32_t colorData) {
    // Unsigned, so that shifting the top byte down brings in zeros, not copies of the sign bit.
    uint32_t u = static_cast<uint32_t>(colorData);
    auto f = [](uint32_t byte) { return static_cast<float>(byte) * c_multiplier; };
    return Engine::Color(f(u >> 24), f((u >> 16) & 0xFFu), f((u >> 8) & 0xFFu), f(u & 0xFFu));
}

bool ColorUtils::Approximately(const Engine::Color& a, const Engine::Color& b) {
    return std::fabs(a.r - b.r) <= c_multiplier && std::fabs(a.g - b.g) <= c_multiplier &&
           std::fabs(a.b - b.b) <= c_multiplier && std::fabs(a.a - b.a) <= c_multiplier;
}

}  // namespace Marwendi

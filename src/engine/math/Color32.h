#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace Engine {

// RGBA with 8-bit channels.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Channels are clamped to [0, 1] and rounded to the nearest step (halves to even).
    Color32(const Color& c)  // NOLINT: implicit like the engine's other colour conversions
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const {  // NOLINT
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    // NaN becomes 0.
    static uint8_t ToByte(float channel) {
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
    }
};

}  // namespace Engine

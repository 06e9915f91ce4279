#pragma once
#include <cstdint>

#include "engine/math/Color.h"

namespace Marwendi {

// Packs a colour into 32 bits, red in the top byte and alpha in the lowest.
class ColorUtils {
public:
    static constexpr float c_multiplier = 0.00392156f;
    static constexpr int32_t c_8BitsR = 255;
    static constexpr int32_t c_8BitsG = 16711680;
    static constexpr int32_t c_8BitsB = 65280;
    static constexpr int32_t c_8BitsA = 255;

    static int32_t EncodeSDR_RGBA(const Engine::Color& color);
    static Engine::Color DecodeSDR_RGBA(int32_t colorData);
    static bool Approximately(const Engine::Color& a, const Engine::Color& b);
};

}  // namespace Marwendi

/*
 * Checks a render target's size and depth on construction and records them, allocating no pixel
 * storage here.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

#include "engine/render/Texture2D.h"

namespace Engine {

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depthBits)
    : width_(width), height_(height), depthBits_(depthBits) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize)
        throw std::invalid_argument("RenderTexture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(Texture2D::kMaxSize));
    // Only these three values pass; 32, for example, throws. The destructor does not run after a
    // throw here.
    if (depthBits != 0 && depthBits != 16 && depthBits != 24)
        throw std::invalid_argument("RenderTexture depth must be 0, 16 or 24 bits");
}

}  // namespace Engine

#pragma once
#include <cstdint>

#include "engine/render/Texture.h"

namespace Engine {

// A texture cameras draw into (mirrors, previews). The renderer owns its pixels; headless it has none.
class RenderTexture : public Texture {
public:
    // Throws std::invalid_argument for a side outside 1 .. 16384. depthBits: 0, 16 or 24.
    RenderTexture(int32_t width, int32_t height, int32_t depthBits = 24);

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    int32_t DepthBits() const { return depthBits_; }

private:
    int32_t width_;
    int32_t height_;
    int32_t depthBits_;
};

}  // namespace Engine

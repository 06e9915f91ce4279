// The picture "Nointernet": three white signal arcs above a dot, struck through by a red diagonal bar, on a
// clear 64 x 64 square.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/math/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Content {
namespace {

constexpr int kSize = 64;

std::unique_ptr<Engine::Sprite> DrawNointernet() {
    const Engine::Color32 clear(0, 0, 0, 0);
    const Engine::Color32 white(255, 255, 255, 255);
    const Engine::Color32 red(220, 40, 40, 255);
    std::vector<Engine::Color32> pixels(static_cast<size_t>(kSize * kSize), clear);
    const float cx = kSize / 2.0f;
    const float cy = kSize * 0.2f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool upward = dy > std::fabs(dx) * 0.8f;
            bool ink = r < 4.0f;
            for (float ring : {14.0f, 26.0f, 38.0f}) ink = ink || (upward && std::fabs(r - ring) < 3.0f);
            // The bar from the lower left to the upper right corner.
            const bool bar = std::fabs(static_cast<float>(x - y)) < 3.5f && x > 6 && x < kSize - 6;
            Engine::Color32& p = pixels[static_cast<size_t>(y * kSize + x)];
            if (bar)
                p = red;
            else if (ink)
                p = white;
        }
    }
    auto texture = std::make_shared<Engine::Texture2D>(kSize, kSize, Engine::TextureFormat::RGBA32, false);
    texture->SetPixels32(pixels);
    return Engine::Sprite::Create(std::move(texture), Engine::Rect(0, 0, kSize, kSize), Engine::Vector2(0.5f, 0.5f));
}

const Engine::SpriteRegistration s_nointernet("Nointernet", &DrawNointernet);

}  // namespace
}  // namespace Content

// The map pictures "MapPicture_Level_1" to "MapPicture_Level_7": the level's sky fading into its ground, with
// the road's loop drawn from above in the lower half.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/scenes/LevelRoads.h"
#include "engine/core/Resources.h"
#include "engine/math/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Content {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;

Engine::Color32 ToColor32(const Engine::Color& c) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Engine::Color32(channel(c.r), channel(c.g), channel(c.b), 255);
}

// Fills the background row by row, then measures the anchors' bounds and stamps the road over the
// ground half.
std::unique_ptr<Engine::Sprite> DrawMap(const Levels::LevelRoad& level) {
    std::vector<Engine::Color32> pixels(static_cast<size_t>(kWidth * kHeight));
    const int horizon = kHeight / 2;
    for (int y = 0; y < kHeight; ++y) {
        // Row 0 is the picture's bottom, so rows 0 to 63 are ground and 64 to 127 sky.
        const bool sky = y >= horizon;
        // t is 0 at the horizon and grows towards the outer edge. The ground darkens to 0.75 of
        // its colour at row 0, the sky to about 0.66 at the top row.
        const float t = sky ? static_cast<float>(y - horizon) / static_cast<float>(kHeight - horizon)
                            : static_cast<float>(horizon - y) / static_cast<float>(horizon);
        const Engine::Color base = sky ? level.sky : level.ground;
        const float shade = sky ? 1.0f - 0.35f * t : 1.0f - 0.25f * t;
        const Engine::Color32 c = ToColor32(Engine::Color(base.r * shade, base.g * shade, base.b * shade));
        for (int x = 0; x < kWidth; ++x) pixels[static_cast<size_t>(y * kWidth + x)] = c;
    }
    // The loop, fitted into the ground with a margin.
    const auto anchors = Levels::Anchors(level.shape);
    // Reads the first anchor unconditionally, so a shape must have at least one.
    float minX = anchors[0].x, maxX = minX, minZ = anchors[0].z, maxZ = minZ;
    for (const auto& a : anchors) {
        minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
        minZ = std::min(minZ, a.z), maxZ = std::max(maxZ, a.z);
    }
    const float margin = 8.0f;
    // The smaller scale serves both axes, which keeps the loop's proportions. A loop of 480 by 192
    // allows 240 / 480 = 0.5 and 48 / 192 = 0.25, so it is drawn 120 by 48 pixels. The lower limit
    // of 1 avoids dividing by zero when the anchors lie in a line.
    const float scale = std::min((kWidth - 2 * margin) / std::max(maxX - minX, 1.0f),
                                 (static_cast<float>(horizon) - 2 * margin) / std::max(maxZ - minZ, 1.0f));
    const Engine::Color32 road(40, 40, 44, 255);
    const size_t n = anchors.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& a = anchors[i];
        // The remainder joins the last anchor back to the first and closes the loop.
        const auto& b = anchors[(i + 1) % n];
        const int steps = 64;
        for (int s = 0; s <= steps; ++s) {
            const float f = static_cast<float>(s) / steps;
            const float x = margin + (a.x + (b.x - a.x) * f - minX) * scale;
            const float y = margin + (a.z + (b.z - a.z) * f - minZ) * scale;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Each sample on the straight line between anchors stamps a 3 by 3 block.
                    const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                    // Stopping at the horizon rather than the picture's height keeps the road out
                    // of the sky.
                    if (px >= 0 && px < kWidth && py >= 0 && py < horizon) pixels[static_cast<size_t>(py * kWidth + px)] = road;
                }
        }
    }
    auto texture = std::make_shared<Engine::Texture2D>(kWidth, kHeight, Engine::TextureFormat::RGBA32, false);
    texture->SetPixels32(pixels);
    return Engine::Sprite::Create(std::move(texture), Engine::Rect(0, 0, kWidth, kHeight), Engine::Vector2(0.5f, 0.5f));
}

struct MapPictures {
    MapPictures() {
        // The drawing happens when the callback runs, not here. It holds the level by reference,
        // so the list's entries must stay alive and in place for as long as it can be called.
        for (const auto& level : Levels::LevelRoads())
            Engine::Resources::RegisterSprite(Levels::PictureName(level), [&level] { return DrawMap(level); });
    }
};

// Constructing this object does the registering during static initialisation; nothing here refers
// to it by name.
const MapPictures s_mapPictures;

}  // namespace
}  // namespace Content

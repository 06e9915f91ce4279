/*
 * Plays a scripted ride for a few seconds and judges one captured frame by its colours, without a
 * stored reference image. The helpers bring pixels, materials and sky settings to one Rgb scale,
 * so that a tolerance means the same for each source. The sky and road regions are fixed fractions
 * of the screen, while the bike and speed regions come from live scene objects, which therefore
 * have to be read before the game steps again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelController.h"
#include "game/levels/ui/LevelView.h"
#include "game/levels/ui/VehicleSpeedText.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "window/GameWindowFixture.h"

namespace {

using Engine::Color32;
using Engine::Rect;
using WindowTests::Measure;

struct Rgb {
    float r, g, b;  // 0..255
};

Rgb Of(const Color32& c) { return {float(c.r), float(c.g), float(c.b)}; }
// Engine::Color holds fractions, so 1.0 becomes 255 and both overloads give the same scale.
Rgb Of(const Engine::Color& c) { return {255.0f * c.r, 255.0f * c.g, 255.0f * c.b}; }

// Works in the scale of its arguments. Plain colours span 0..255 and chromaticities 0..1, which is
// why the test uses limits such as 40 for the former and 0.06 for the latter.
float Distance(Rgb a, Rgb b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

// The nearest point of the segment from a to b.
float DistanceToSegment(Rgb p, Rgb a, Rgb b) {
    const Rgb d{b.r - a.r, b.g - a.g, b.b - a.b};
    const float len2 = d.r * d.r + d.g * d.g + d.b * d.b;
    // The projection of p onto the line, as a fraction of the way from a to b; equal end points
    // give 0. For a = (0, 0, 0), b = (100, 0, 0) and p = (150, 0, 0), t is 1.5, clamped to 1, and
    // the distance is 50.
    float t = len2 > 0 ? ((p.r - a.r) * d.r + (p.g - a.g) * d.g + (p.b - a.b) * d.b) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Distance(p, {a.r + t * d.r, a.g + t * d.g, a.b + t * d.b});
}

// Zero for a pure grey; (200, 80, 40) gives 160.
float Chroma(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

// Hue and saturation without the brightness, which the lighting changes.
Rgb Chromaticity(Rgb c) {
    // Both (200, 100, 100) and its half-lit version (100, 50, 50) become (0.5, 0.25, 0.25). Black
    // has no hue and gives zeros.
    const float sum = c.r + c.g + c.b;
    return sum > 0 ? Rgb{c.r / sum, c.g / sum, c.b / sum} : Rgb{0, 0, 0};
}

// The bike's paint: material colour times vertex colour of every saturated part.
std::vector<Rgb> PaintColours(Engine::GameObject* bike) {
    // Holds paints in buckets 8 levels wide per channel, so near duplicates are kept once: (200,
    // 40, 40) and (203, 44, 41) both fall in bucket (25, 5, 5).
    std::set<std::tuple<int, int, int>> seen;
    std::vector<Rgb> paints;
    for (auto* renderer : bike->GetComponentsInChildren<Engine::MeshRenderer>()) {
        auto* filter = renderer->gameObject()->GetComponent<Engine::MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        std::vector<Color32> vertexColours = filter->SharedMesh()->Colors();
        // White leaves the material's tint unchanged for a mesh without vertex colours.
        if (vertexColours.empty()) vertexColours.push_back(Color32(255, 255, 255, 255));
        for (const auto& material : renderer->SharedMaterials()) {
            if (!material) continue;
            const Engine::Color tint = material->color();
            for (const Color32& v : vertexColours) {
                const Rgb paint{tint.r * v.r, tint.g * v.g, tint.b * v.b};
                // Greyish parts are left out, as their chromaticity would match the asphalt too.
                if (Chroma(paint) < 60.0f) continue;
                if (seen.emplace(int(paint.r) / 8, int(paint.g) / 8, int(paint.b) / 8).second) paints.push_back(paint);
            }
        }
    }
    return paints;
}

// The camera drawn last onto the screen among those that draw the layer.
Engine::Camera* SceneCamera(int layer) {
    Engine::Camera* found = nullptr;
    for (auto* camera : Engine::Camera::AllCameras()) {
        // A camera with a target texture doesn't draw to the screen, and the culling mask has one
        // bit per layer.
        if (camera->TargetTexture() || (camera->CullingMask() & (1 << layer)) == 0) continue;
        // At equal depth the camera listed first is kept.
        if (!found || camera->Depth() > found->Depth()) found = camera;
    }
    return found;
}

class LevelFrameTest : public WindowTests::GameWindowTest {};

// Some seconds into the default ride of "Level_1": the sky above, the road below, the bike near the centre
// in its paint, and the HUD's speed drawn in its glyphs.
TEST_F(LevelFrameTest, ARideFrameShowsSkyRoadBikeAndSpeed) {
    Boot("Level_1");
    ASSERT_TRUE(windowRunner->RunUntil([&] { return ride->Attached(); }, 3000)) << "the ride never started";
    windowRunner->RunSeconds(4.0);
    auto shot = Capture();
    ASSERT_NE(shot, nullptr);
    ASSERT_FALSE(ride->Report().crashed) << "the ride crashed at " << ride->Report().crashedAt << " s";
    const float w = kWidth, h = kHeight;

    // The sky blends between these two colours, so a pixel counts when it lies near the line
    // joining them.
    const Rgb zenith = Of(Engine::RenderSettings::SkyColor()), horizon = Of(Engine::RenderSettings::HorizonColor());
    const auto sky = Measure(*shot, Rect(0, 0.85f * h, w, 0.15f * h),
                             [&](const Color32& c) { return DistanceToSegment(Of(c), horizon, zenith) < 40.0f; });
    EXPECT_GT(sky.Share(), 0.5f) << "sky mean " << sky.meanR << "," << sky.meanG << "," << sky.meanB;

    // The band below the bike and above the HUD's readouts: mostly asphalt, whatever the traffic and its lamps
    // cover.
    const auto road = Measure(*shot, Rect(0, 0.14f * h, w, 0.2f * h), [](const Color32& c) {
        const Rgb p = Of(c);
        const float luma = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
        // Asphalt is taken to be nearly grey and neither black nor bright, which leaves out
        // painted cars and lit lamps.
        return Chroma(p) < 40.0f && luma > 30.0f && luma < 200.0f;
    });
    EXPECT_GT(road.Share(), 0.4f) << "road mean " << road.meanR << "," << road.meanG << "," << road.meanB;
    EXPECT_LT(road.Luma(), sky.Luma() - 20.0f);

    auto* level = Game::Scripts::Levels::LevelController::Instance();
    ASSERT_NE(level, nullptr);
    auto* bike = dynamic_cast<Game::Scripts::Vehicles::SplinePlayerMotorcycle*>(level->GetActivePlayer());
    ASSERT_NE(bike, nullptr);
    auto* camera = SceneCamera(bike->gameObject()->Layer());
    ASSERT_NE(camera, nullptr) << "no camera draws the bike";
    // z is the depth in front of the camera. It is checked on its own because x and y alone don't
    // tell whether the point is behind.
    const Engine::Vector3 onScreen = camera->WorldToScreenPoint(bike->transform()->Position());
    EXPECT_GT(onScreen.z, 0.0f) << "the bike is behind the camera";
    EXPECT_LT(std::hypot(onScreen.x - 0.5f * w, onScreen.y - 0.5f * h), 0.3f * h)
        << "bike at " << onScreen.x << "," << onScreen.y;
    const auto paints = PaintColours(bike->gameObject());
    ASSERT_FALSE(paints.empty()) << "the bike has no painted part";
    // Reaches 100 pixels to either side of the bike's position, 40 below it and 160 above.
    const auto painted = Measure(*shot, Rect(onScreen.x - 100.0f, onScreen.y - 40.0f, 200.0f, 200.0f),
                                 [&](const Color32& c) {
                                     const Rgb p = Of(c);
                                     // In dark pixels a difference of one or two levels swings the
                                     // chromaticity, and greyish ones carry too little hue to
                                     // compare.
                                     if (p.r + p.g + p.b < 60.0f || Chroma(p) < 25.0f) return false;
                                     return std::any_of(paints.begin(), paints.end(), [&](Rgb paint) {
                                         return Distance(Chromaticity(p), Chromaticity(paint)) < 0.06f;
                                     });
                                 });
    EXPECT_GT(painted.matching, 40) << "no pixel of the bike's paint around it";

    ASSERT_TRUE(level->m_view && level->m_view->m_vehicleSpeedText && level->m_view->m_vehicleSpeedText->m_text);
    Engine::Text* speed = level->m_view->m_vehicleSpeedText->m_text.Get();
    EXPECT_NE(speed->GetText(), "0") << "the bike is not moving";
    const auto corners = speed->rectTransform()->WorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their difference is the box's size.
    const Rect box(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    const Rgb ink = Of(speed->GetColor());
    auto inked = [&](const Color32& c) { return Distance(Of(c), ink) < 60.0f; };
    const auto glyphs = Measure(*shot, box, inked);
    // The same box just above, where no text is.
    const auto background = Measure(*shot, Rect(box.x, box.y + box.height, box.width, box.height), inked);
    EXPECT_GE(glyphs.matching, 8) << "no glyph pixels in the speed's box";
    // Compared with the box above, so that scenery of the same colour as the text can't pass for
    // glyphs: with 10 matching pixels there, the text needs at least 25.
    EXPECT_GT(glyphs.matching, 2 * background.matching + 4) << "the speed's box looks like its surroundings";
    EXPECT_LT(glyphs.Share(), 0.5f) << "the speed's box is filled, not written";
}

}  // namespace

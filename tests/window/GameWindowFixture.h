/*
 * Runs the booted game in a window and turns its frames into pixel statistics that tests can put
 * bounds on. SetUp opens the window, Boot creates the runner on it and can attach a scripted ride,
 * Capture steps the game and hands back the frame, and Measure counts and averages the pixels of
 * one region of it. Boot has to come before Capture, because windowRunner is null until then.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/ride/HeadlessRide.h"
#include "content/support/GameBootFixture.h"
#include "engine/core/Resources.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/WindowRunner.h"
#include "engine/render/Texture2D.h"
#include "tavro/core/TavroSettings.h"

namespace WindowTests {

// The game booted in a 1280x720 window at a fixed 1/60 s per frame, with the frames read back as textures.
class GameWindowTest : public ContentTests::GameBootTest {
protected:
    static constexpr int32_t kWidth = 1280;
    static constexpr int32_t kHeight = 720;

    void SetUp() override {
        GameBootTest::SetUp();
        Engine::GameWindow::Options options;
        options.size = {kWidth, kHeight};
        options.vsync = false;
        std::string error;
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(window.Open(options, error)) << error;
    }
    void TearDown() override {
        windowRunner.reset();  // the run is torn down while the GL backend and its context live
        ride.reset();
        window.Close();
        GameBootTest::TearDown();
    }

    // Boots the game; with a scene, the loader switches to it and its default ride script plays there.
    void Boot(const std::string& scene = {}) {
        // The first scene's name and the ride are set before the runner boots, so the ride is
        // already waiting when the scene loads. With an empty name, ride stays null and the
        // settings keep their own first scene.
        if (!scene.empty()) {
            Tavro::TavroSettings::settings().first_scene_name = scene;
            ride = std::make_unique<Content::Ride::HeadlessRide>();
            auto script = Engine::Resources::FindContentFile("rides/" + scene + ".ride");
            ASSERT_TRUE(script.has_value()) << "no ride for " << scene;
            std::string error;
            ASSERT_TRUE(ride->LoadScriptFile(*script, error)) << error;
            ride->AttachOnLoad(scene);
        }
        Engine::WindowRunner::Options options;
        options.timing = Engine::WindowRunner::Timing::Fixed;
        windowRunner = std::make_unique<Engine::WindowRunner>(window, options);
        windowRunner->Boot();
    }

    std::shared_ptr<Engine::Texture2D> Capture() {
        auto shot = windowRunner->StepAndCapture();
        EXPECT_NE(shot, nullptr) << "the backend read no screen";
        if (shot) {
            EXPECT_EQ(shot->Width(), kWidth);
            EXPECT_EQ(shot->Height(), kHeight);
        }
        return shot;
    }

    // Declared before the runner that is built on it, so it is also destroyed after it.
    Engine::GameWindow window;
    std::unique_ptr<Engine::WindowRunner> windowRunner;
    std::unique_ptr<Content::Ride::HeadlessRide> ride;
};

// Pixels of a screen region (in pixels from the bottom-left corner, clipped to the image).
struct RegionStats {
    int32_t pixels = 0;
    int32_t matching = 0;
    float meanR = 0, meanG = 0, meanB = 0;  // 0..255

    // A region that misses the image has no pixels and gives 0 instead of a division by zero.
    float Share() const { return pixels > 0 ? static_cast<float>(matching) / static_cast<float>(pixels) : 0.0f; }
    float Luma() const { return 0.299f * meanR + 0.587f * meanG + 0.114f * meanB; }
};

// Without a match function the means are still computed and matching stays 0.
inline RegionStats Measure(const Engine::Texture2D& image, const Engine::Rect& region,
                           const std::function<bool(const Engine::Color32&)>& match = {}) {
    RegionStats stats;
    EXPECT_EQ(image.Format(), Engine::TextureFormat::RGBA32);
    const auto data = image.RawData();
    // The upper bounds are exclusive. A region with y 144 and height 576 covers rows 144 to 719 of
    // a 720-row image.
    const int32_t x0 = std::max(0, static_cast<int32_t>(region.x));
    const int32_t y0 = std::max(0, static_cast<int32_t>(region.y));
    const int32_t x1 = std::min(image.Width(), static_cast<int32_t>(region.x + region.width));
    const int32_t y1 = std::min(image.Height(), static_cast<int32_t>(region.y + region.height));
    double r = 0, g = 0, b = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            // Four bytes per pixel, row after row: at width 1280, pixel (2, 1) starts at byte 4 *
            // 1282 = 5128.
            const uint8_t* p = data.data() + 4 * (static_cast<size_t>(y) * static_cast<size_t>(image.Width()) +
                                                  static_cast<size_t>(x));
            const Engine::Color32 c{p[0], p[1], p[2], p[3]};
            ++stats.pixels;
            r += c.r;
            g += c.g;
            b += c.b;
            if (match && match(c)) ++stats.matching;
        }
    if (stats.pixels > 0) {
        stats.meanR = static_cast<float>(r / stats.pixels);
        stats.meanG = static_cast<float>(g / stats.pixels);
        stats.meanB = static_cast<float>(b / stats.pixels);
    }
    return stats;
}

}  // namespace WindowTests

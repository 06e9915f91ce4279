/*
 * Checks the text of the frame timing display and the ImGui window that carries it. The formatting
 * is a static function and is tested with plain values, while the window test runs real frames and
 * reads ImGui's internal window record. The two suites have different names because GoogleTest
 * does not let one suite mix TEST with a fixture.
 */
#include "quilo/framerate/FrameTimingsHUDDisplay.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/debug/ImGuiLayer.h"
#include "support/EngineFixture.h"

namespace {

using FrameTimingsHUDDisplayTest = TestSupport::EngineTest;

TEST(FrameTimingsHUDDisplay, ShowsEachTimeWithTwoIntegerDigitsAndTwoDecimals) {
    struct Case {
        Engine::FrameTiming timing;
        const char* expected;
    };
    // Two integer digits are a minimum, not a limit: 5.004 is padded to 05.00, 123.456 keeps three
    // digits, and 9.999 rounds up to 10.00.
    const Case cases[] = {
        {{}, "\nCPU: 00.00\nMain Thread: 00.00\nRender Thread: 00.00\nGPU: 00.00"},
        {{16.666, 16.666, 0.0, 0.0}, "\nCPU: 16.67\nMain Thread: 16.67\nRender Thread: 00.00\nGPU: 00.00"},
        {{5.004, 123.456, 0.5, 9.999}, "\nCPU: 05.00\nMain Thread: 123.46\nRender Thread: 00.50\nGPU: 10.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameTimingsHUDDisplay::TimingsText(c.timing), c.expected);
}

TEST_F(FrameTimingsHUDDisplayTest, DrawsTheFrameStatsWindowWhileEnabled) {
    auto* display = Engine::GameObject::Create("Stats")->AddComponent<FrameTimingsHUDDisplay>();
    Runner().RunFrames(2);  // a new window measures itself in its first frame
    ImGuiWindow* window = ImGui::FindWindowByName("Frame Stats");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Active);
    EXPECT_FLOAT_EQ(window->Pos.x, 32.0f);
    EXPECT_FLOAT_EQ(window->Pos.y, 50.0f);
    EXPECT_FLOAT_EQ(window->Size.x, 300.0f);
    EXPECT_FLOAT_EQ(window->Size.y, 210.0f);
    // ImGui stores a scale, so the effective text size is that scale times the font's own size.
    EXPECT_FLOAT_EQ(window->FontWindowScale * ImGui::GetIO().Fonts->Fonts[0]->FontSize, 15.0f);

    display->SetEnabled(false);
    // ImGui keeps the record of a window that is no longer submitted and clears its active flag in
    // the next frame, so the pointer can still be read.
    Runner().RunFrames(1);
    EXPECT_FALSE(window->Active);
}

}  // namespace

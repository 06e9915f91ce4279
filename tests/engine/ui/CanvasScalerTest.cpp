/*
 * Checks how a scaler turns the screen's size or dpi into its canvas's scale factor and reference
 * pixels per unit. Both tests take one scaler from Scaled, change the screen or the scaler, and
 * read the canvas on the next lines, so a change has to take effect without a frame being run.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

class CanvasScalerTest : public UiTest::Fixture {
protected:
    // The scaler comes back in ScaleWithScreenSize mode, so a test of another mode has to switch
    // it.
    CanvasScaler* Scaled(Vector2 reference) {
        auto* rt = UI::CreateObject("Canvas");
        rt->gameObject()->AddComponent<Canvas>();
        auto* scaler = rt->gameObject()->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution(reference);
        return scaler;
    }
};

TEST_F(CanvasScalerTest, ScaleWithScreenSizeByMatchMode) {
    using Match = CanvasScaler::ScreenMatchMode;
    struct Case {
        int32_t width, height;
        Match mode;
        float match;
        float scale;
    };
    // Two ratios decide the scale: screen width over 1920 and screen height over 1080. Match 0
    // takes the first, 1 the second and 0.5 their geometric mean; Expand takes the smaller and
    // Shrink the larger. For 1080 x 1920 the ratios are 0.5625 and 1.777778, and their mean is 1.
    const Case cases[] = {
        {1280, 720, Match::MatchWidthOrHeight, 0, 0.666667f},
        {1280, 720, Match::MatchWidthOrHeight, 0.5f, 0.666667f},
        {1280, 720, Match::MatchWidthOrHeight, 1, 0.666667f},
        {1280, 720, Match::Expand, 0, 0.666667f},
        {2560, 1080, Match::MatchWidthOrHeight, 0, 1.333333f},
        {2560, 1080, Match::MatchWidthOrHeight, 0.5f, 1.154701f},  // the geometric mean of 4/3 and 1
        {2560, 1080, Match::MatchWidthOrHeight, 1, 1},
        {2560, 1080, Match::Expand, 0, 1},
        {2560, 1080, Match::Shrink, 0, 1.333333f},
        {1080, 1920, Match::MatchWidthOrHeight, 0, 0.5625f},
        {1080, 1920, Match::MatchWidthOrHeight, 0.5f, 1},
        {1080, 1920, Match::MatchWidthOrHeight, 1, 1.777778f},
        {1080, 1920, Match::Expand, 0, 0.5625f},
        {1080, 1920, Match::Shrink, 0, 1.777778f},
    };
    CanvasScaler* scaler = Scaled({1920, 1080});
    auto* canvas = scaler->GetComponent<Canvas>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " mode " +
                     std::to_string(static_cast<int>(c.mode)) + " match " + std::to_string(c.match));
        Platform::SetScreenSize(c.width, c.height);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        // The rect is in canvas units: 2560 x 1080 at scale 1.333333 is 1920 x 810. The tolerance
        // is wider because the table's scales are rounded: 1280 / 0.666667 is 1919.999.
        Vector2 size = canvas->rectTransform()->Rect().Size();
        EXPECT_NEAR(size.x, static_cast<float>(c.width) / c.scale, 1e-2f);
        EXPECT_NEAR(size.y, static_cast<float>(c.height) / c.scale, 1e-2f);
    }
}

TEST_F(CanvasScalerTest, ConstantPhysicalSizeUsesTheScreensDpiOrTheFallback) {
    using Unit = CanvasScaler::Unit;
    // The scale is the dpi over the number of units in an inch, and pixelsPerUnit is 100 times
    // that number over 96. Points, 72 to the inch, give 96 / 72 = 1.333333 and 100 * 72 / 96 = 75.
    struct Case {
        Unit unit;
        float scale, pixelsPerUnit;
    };
    // 96 dots per inch on the screen and in the sprites; 100 reference pixels per unit.
    const Case cases[] = {
        {Unit::Inches, 96, 100.0f / 96},      {Unit::Points, 96.0f / 72, 75},
        {Unit::Picas, 16, 100.0f * 6 / 96},   {Unit::Centimeters, 96 / 2.54f, 100 * 2.54f / 96},
        {Unit::Millimeters, 96 / 25.4f, 100 * 25.4f / 96},
    };
    CanvasScaler* scaler = Scaled({1920, 1080});
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    auto* canvas = scaler->GetComponent<Canvas>();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        scaler->SetPhysicalUnit(c.unit);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->ReferencePixelsPerUnit(), c.pixelsPerUnit, 1e-4f);
    }
    // With inches the divisor is 1, so from here the scale factor equals the dpi in use.
    scaler->SetPhysicalUnit(Unit::Inches);
    Platform::SetScreenDpi(192);
    EXPECT_NEAR(canvas->ScaleFactor(), 192, 1e-4f) << "the device's dpi";
    Platform::SetScreenDpi(0);
    scaler->SetFallbackScreenDpi(120);
    EXPECT_NEAR(canvas->ScaleFactor(), 120, 1e-4f) << "no dpi reported: the fallback";
    // Leaving the physical mode has to bring back the plain 100 in place of the 100 / 96 that
    // inches gave.
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(canvas->ReferencePixelsPerUnit(), 100);
    scaler->SetEnabled(false);
    // A disabled scaler must not write to its canvas, so the new 50 does not show there.
    scaler->SetReferencePixelsPerUnit(50);
    EXPECT_FLOAT_EQ(canvas->ReferencePixelsPerUnit(), 100);
}

}  // namespace

/*
 * Checks the easing curves as pure functions of a time from 0 to 1: the number behind each listed
 * ease, known values along the curves, and what happens at and beyond both ends.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Engine::Ease;
using Engine::Easing;

TEST(EasingTest, EditorNumbersArePinned) {
    struct Case {
        Ease ease;
        int32_t number;
    };
    const Case cases[] = {
        {Ease::Unset, 0},      {Ease::Linear, 1},      {Ease::InSine, 2},      {Ease::OutSine, 3},
        {Ease::InOutSine, 4},  {Ease::InQuad, 5},      {Ease::OutQuad, 6},     {Ease::InOutQuad, 7},
        {Ease::InCubic, 8},    {Ease::OutCubic, 9},    {Ease::InOutCubic, 10}, {Ease::InOutExpo, 19},
        {Ease::OutElastic, 24}, {Ease::InBack, 26},    {Ease::OutBack, 27},    {Ease::InOutBack, 28},
        {Ease::OutBounce, 30}, {Ease::Flash, 32},
    };
    // An enumerator inserted without its own number shifts those after it. One added between
    // InOutCubic and InOutExpo would move InOutExpo off 19.
    for (const auto& c : cases) EXPECT_EQ(static_cast<int32_t>(c.ease), c.number);
}

TEST(EasingTest, KeyPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // In and Out forms mirror each other: OutBack at 0.5 is 1 - (-0.0876975) = 1.0876975.
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. Flash runs seven straight legs, up and down in
    // turn, so it peaks at 1/7, is back at 0 at 2/7, and at 0.5 is halfway down the fourth leg.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Unset, 0.5f, 0.75f},  // the default ease is OutQuad
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.75f, 0.984375f},
        {Ease::Flash, 1.0f / 7.0f, 1.0f},
        {Ease::Flash, 2.0f / 7.0f, 0.0f},
        {Ease::Flash, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int32_t>(c.ease) << " at " << c.t;
}

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int32_t n = 0; n <= 32; ++n) {
        auto ease = static_cast<Ease>(n);
        // Compared exactly, as a tween has to finish on its end value and not merely near it.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << n;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << n;
        EXPECT_EQ(Easing::Evaluate(ease, -3.0f), 0.0f) << n;
        EXPECT_EQ(Easing::Evaluate(ease, 4.0f), 1.0f) << n;
        // NaN fails every ordered comparison, so a plain range check would let it through to the
        // formulas.
        EXPECT_EQ(Easing::Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << n;
        // Only finiteness is checked, because the back and elastic curves may leave the range 0 to
        // 1.
        float mid = Easing::Evaluate(ease, 0.37f);
        EXPECT_TRUE(std::isfinite(mid)) << n;
    }
    EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(99), 0.5f), 0.75f);
}

}  // namespace

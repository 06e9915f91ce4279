/*
 * Evaluates gradients built from two separate key lists, one for colour and one for alpha, and
 * checks the blended result at chosen times. It also covers missing, coincident, out-of-range and
 * NaN keys.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

#include "MathTestUtil.h"

namespace {

using Engine::Color;
using Engine::Gradient;
using Engine::GradientAlphaKey;
using Engine::GradientColorKey;

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    Gradient g({{Color::Green(), 1.0f}, {Color::Red(), 0.0f}, {Color::Yellow(), 0.5f}},  // given out of order
               {{1.0f, 0.25f}, {0.0f, 0.75f}});
    struct Case {
        float time;
        Color color;
    };
    // At 0.35 the colour is 0.7 of the way from red to yellow, so green is 0.7. Alpha falls from 1
    // at 0.25 to 0 at 0.75, so it is 1 - 0.1 / 0.5 = 0.8. Times beyond the end keys hold the end
    // values.
    const Case cases[] = {
        {0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},    {0.25f, {1.0f, 0.5f, 0.0f, 1.0f}}, {0.5f, {1.0f, 1.0f, 0.0f, 0.5f}},
        {0.75f, {0.5f, 1.0f, 0.0f, 0.0f}},   {1.0f, {0.0f, 1.0f, 0.0f, 0.0f}},  {-3.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {7.0f, {0.0f, 1.0f, 0.0f, 0.0f}},    {0.35f, {1.0f, 0.7f, 0.0f, 0.8f}},
    };
    for (const Case& c : cases) EXPECT_EQ(g.Evaluate(c.time), c.color) << c.time;
}

TEST(Gradient, DefaultsAndDegenerateKeys) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    // One colour key applies at time 0 too, and an empty alpha list means opaque.
    Gradient single({{Color(0.2f, 0.4f, 0.6f), 0.7f}}, {});
    EXPECT_EQ(single.Evaluate(0.0f), Color(0.2f, 0.4f, 0.6f, 1.0f));

    // Two keys at one time make a hard edge; keys outside [0, 1] are clamped into it; NaN keys are dropped.
    Gradient edge({{Color::Black(), 0.5f}, {Color::White(), 0.5f}, {Color::Blue(), std::numeric_limits<float>::quiet_NaN()}},
                  {{0.5f, -2.0f}});
    EXPECT_EQ(edge.Evaluate(0.49f), Color(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(edge.Evaluate(0.51f), Color(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(edge.ColorKeys().size(), 2u);
    EXPECT_EQ(edge.AlphaKeys()[0].time, 0.0f);
    EXPECT_EQ(edge.Evaluate(std::numeric_limits<float>::quiet_NaN()), Color(0.0f, 0.0f, 0.0f, 0.5f));
}

}  // namespace

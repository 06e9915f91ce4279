/*
 * Checks that the generator is repeatable for a given seed, that its ranges keep their stated
 * ends, and that its points are spread evenly. Repeatability is tested by comparing whole
 * sequences of draws, so an extra or missing draw shifts what follows and is noticed. The
 * statistical checks use fixed seeds and therefore give the same outcome on each run.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Engine::Random;
using Engine::Vector2;
using Engine::Vector3;

// One draw of every kind, so a sequence covers them all.
std::vector<float> Draws(Random& r, int32_t rounds) {
    std::vector<float> out;
    for (int32_t i = 0; i < rounds; ++i) {
        out.push_back(r.Value());
        out.push_back(r.Range(-5.0f, 5.0f));
        // Integers below 1000 convert to float exactly, so the sequence comparison loses nothing.
        out.push_back(static_cast<float>(r.Range(0, 1000)));
        Vector3 s = r.InsideUnitSphere();
        Vector2 c = r.InsideUnitCircle();
        Vector3 o = r.OnUnitSphere();
        out.insert(out.end(), {s.x, s.y, s.z, c.x, c.y, o.x, o.y, o.z});
    }
    return out;
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<float> first = Draws(a, 50);
    EXPECT_EQ(first, Draws(b, 50));
    EXPECT_NE(first, Draws(c, 50));

    // Reseeding must restart the sequence as a new instance would, whatever was drawn before.
    a.InitState(42);
    EXPECT_EQ(first, Draws(a, 50));

    // Seeds that differ only in high bits or sign still give different streams.
    Random low(1), high(1 + (1 << 30)), negative(-1);
    EXPECT_NE(low.Value(), high.Value());
    EXPECT_NE(Random(1).Range(0, 1 << 30), negative.Range(0, 1 << 30));
}

TEST(Random, GlobalIsSharedAndSeparateFromInstances) {
    // The global generator is shared across the process, so it is seeded here before use instead
    // of relying on its current state.
    Random::Global().InitState(9);
    Random copy(9);
    Random other(9);
    float fromGlobal = Random::Global().Value();
    other.Value();
    other.Value();  // drawing from another instance does not move the global one
    EXPECT_EQ(fromGlobal, copy.Value());
    // The second global draw matches the second draw of the copy, although another instance was
    // advanced in between.
    EXPECT_EQ(Random::Global().Value(), copy.Value());
    EXPECT_EQ(&Random::Global(), &Random::Global());
}

TEST(Random, IntegerRangeExcludesMaxAndCoversTheRest) {
    Random r(5);
    std::array<int32_t, 4> counts{};
    for (int32_t i = 0; i < 40000; ++i) {
        int32_t v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        ++counts[static_cast<size_t>(v - 3)];
    }
    // Four values share 40000 draws, about 10000 each with a standard deviation near 87, so 500
    // leaves ample room.
    for (int32_t n : counts) EXPECT_NEAR(n, 10000, 500);

    // Equal bounds return that bound, although the upper end is normally excluded.
    EXPECT_EQ(r.Range(4, 4), 4);
    for (int32_t i = 0; i < 200; ++i) {
        int32_t v = r.Range(5, 2);  // reversed: (2, 5]
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    bool sawNegative = false, sawPositive = false;
    for (int32_t i = 0; i < 200; ++i) {
        // The span between these limits is 2^32 - 1, which overflows an int32 subtraction. Seeing
        // both signs shows that the draws are not confined to one half.
        int32_t v = r.Range(kMin, kMax);
        ASSERT_LT(v, kMax);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
        ASSERT_GT(r.Range(kMax, kMin), kMin);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
    EXPECT_EQ(r.Range(kMax - 1, kMax), kMax - 1);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random r(11);
    // The extremes start crossed over so that the first draws replace them.
    float lo = 1.0f, hi = 0.0f;
    for (int32_t i = 0; i < 20000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
        float f = r.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        float back = r.Range(3.0f, -2.0f);
        ASSERT_GE(back, -2.0f);
        ASSERT_LE(back, 3.0f);
        // The width of this range exceeds FLT_MAX, so computing max - min directly would give
        // infinity.
        float wide = r.Range(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(wide));
    }
    // About 20 of the 20000 draws should fall in each outer thousandth.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, PointsAreUniformInAndOnTheUnitShapes) {
    Random r(3);
    constexpr int32_t kDraws = 20000;
    int32_t innerCircle = 0, innerSphere = 0;
    Vector3 meanOn;
    float meanAbsZ = 0.0f;
    for (int32_t i = 0; i < kDraws; ++i) {
        Vector2 c = r.InsideUnitCircle();
        // The small allowance covers rounding in the magnitude of a point close to the rim.
        ASSERT_LE(c.Magnitude(), 1.0f + 1e-6f);
        innerCircle += c.Magnitude() < 0.5f;
        Vector3 s = r.InsideUnitSphere();
        ASSERT_LE(s.Magnitude(), 1.0f + 1e-6f);
        innerSphere += s.Magnitude() < 0.5f;
        Vector3 o = r.OnUnitSphere();
        ASSERT_NEAR(o.Magnitude(), 1.0f, 1e-5f);
        meanOn += o / static_cast<float>(kDraws);
        meanAbsZ += std::fabs(o.z) / static_cast<float>(kDraws);
    }
    // Uniform by area and volume: a quarter of the disc and an eighth of the ball lie within radius 0.5.
    EXPECT_NEAR(innerCircle / static_cast<float>(kDraws), 0.25f, 0.015f);
    EXPECT_NEAR(innerSphere / static_cast<float>(kDraws), 0.125f, 0.015f);
    // Directions spread evenly over the sphere cancel out, so their mean lies near the origin.
    EXPECT_LT(meanOn.Magnitude(), 0.03f);
    // On a uniform sphere z is itself uniform over [-1, 1], so the mean of |z| is 0.5. Crowding at
    // the poles would raise it, which the mean direction alone would not reveal.
    EXPECT_NEAR(meanAbsZ, 0.5f, 0.02f);
}

}  // namespace

/*
 * Checks that integer addition and narrowing stop at the limits of the type instead of wrapping
 * around.
 */
#include "engine/math/Saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

TEST(SaturatingTest, AddsAndHoldsAtTheLimits) {
    struct Case {
        int32_t a, b, sum;
    };
    // Opposite extremes cancel to -1 in either order, so a result in range must not be clamped.
    const Case cases[] = {{2, 3, 5}, {kMax, 1, kMax}, {kMin, -1, kMin}, {kMax, kMin, -1}, {kMin, kMax, -1}};
    for (const Case& c : cases) EXPECT_EQ(Engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(Engine::SaturatingAdd<int64_t>(kMax64 - 1, 5), kMax64);
}

TEST(SaturatingTest, NarrowsIntoTheRange) {
    // The step past the limit is taken in 64 bits, so the input itself does not overflow before
    // the cast.
    EXPECT_EQ(Engine::SaturatingCast<int32_t>(int64_t{kMax} + 1), kMax);
    EXPECT_EQ(Engine::SaturatingCast<int32_t>(int64_t{kMin} - 1), kMin);
    EXPECT_EQ(Engine::SaturatingCast<int32_t>(int64_t{-7}), -7);
}

}  // namespace

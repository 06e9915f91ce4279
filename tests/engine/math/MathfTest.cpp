/*
 * Pins down the scalar helpers at the inputs where simple formulas go wrong: ties, negative
 * values, zero lengths, NaN, infinities and results too large for an int32. Most tests walk a
 * table of inputs with expected outputs and stream the input into the failure message. The
 * SmoothDamp tests instead carry a velocity variable from call to call, as a caller would on
 * successive frames.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Engine::Mathf;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The odd-looking inputs catch
    // rounding done as floor(x + 0.5): in float, 0.49999997 + 0.5 rounds to 1, and 8388609 + 0.5
    // rounds to 8388610.
    const Case cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},    {3.5f, 4.0f},       {-0.5f, 0.0f},
        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4f, 2.0f},    {2.6f, 3.0f},       {-2.6f, -3.0f},
        {0.49999997f, 0.0f}, {8388609.0f, 8388609.0f}, {1e20f, 1e20f}, {-7.0f, -7.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        // Casting 1e20 to int32_t is undefined behaviour, so the integer check is skipped for that
        // row.
        if (std::fabs(c.out) < 1e9f) {
            EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int32_t>(c.out)) << c.in;
        }
    }
}

TEST(Mathf, IntegerConversionsSaturateInsteadOfOverflowing) {
    struct Case {
        float in;
        int32_t round, floor, ceil;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // An out-of-range float such as 3e9 must stop at the nearest int32 limit, because a bare cast
    // of it is undefined. NaN has no nearest limit and is defined here as 0.
    const Case cases[] = {
        {-0.5f, 0, -1, 0},
        {-1.25f, -1, -2, -1},
        {1.75f, 2, 1, 2},
        {3e9f, kMax, kMax, kMax},
        {-3e9f, kMin, kMin, kMin},
        {std::numeric_limits<float>::infinity(), kMax, kMax, kMax},
        {-std::numeric_limits<float>::infinity(), kMin, kMin, kMin},
        {kNaN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    }
    // The true magnitude, 2147483648, does not fit in an int32, so the result saturates.
    EXPECT_EQ(Mathf::Abs(kMin), kMax);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeValues) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat lands in [0, length), so -1 with length 3 gives 2. PingPong has a period of twice the
    // length: 4 lies one past the turn at 3 and comes back to 2, while -4 is equivalent to 2 and
    // stays 2.
    const Case cases[] = {
        {7.0f, 3.0f, 1.0f, 1.0f},   {-1.0f, 3.0f, 2.0f, 1.0f}, {-3.0f, 3.0f, 0.0f, 3.0f},
        {-4.0f, 3.0f, 2.0f, 2.0f},  {4.0f, 3.0f, 1.0f, 2.0f},  {0.0f, 3.0f, 0.0f, 0.0f},
        {-0.5f, 1.0f, 0.5f, 0.5f},  {2.5f, 1.0f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " / " << c.length;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t << " / " << c.length;
    }
    // A zero length would divide by zero.
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::PingPong(5.0f, 0.0f), 0.0f);
}

TEST(Mathf, IntegerRepeatStaysBelowTheLength) {
    struct Case {
        int32_t t, length, repeat;
    };
    // The % operator keeps the sign of the dividend, so negative remainders need the length added:
    // -450 % 360 is -90, which becomes 270. A zero or negative length gives 0.
    const Case cases[] = {
        {7, 3, 1}, {-1, 3, 2}, {-3, 3, 0}, {-4, 3, 2}, {3, 3, 0}, {0, 3, 0}, {-450, 360, 270}, {5, 0, 0}, {5, -3, 0},
        {std::numeric_limits<int32_t>::min(), 7, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " / " << c.length;
}

TEST(Mathf, AnglesTakeTheShortWayAcross360) {
    struct Case {
        float current, target, delta;
    };
    // Differences are brought into (-180, 180]: 350 to 10 is -340, which becomes 20, and 0 to 181
    // becomes -179. An exact half turn reads as +180 in either direction.
    const Case cases[] = {
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
        {720.0f, 0.0f, 0.0f},   {-10.0f, 370.0f, 20.0f}, {90.0f, -90.0f, 180.0f}, {0.0f, 181.0f, -179.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;

    // The result continues from the current angle and is not wrapped: 350 plus half of the 20
    // degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);  // t is clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // A step of 30 covers the 20 degrees that remain, so the target is returned as given, 10 and
    // not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, ApproximatelyIsRelative) {
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance grows with the inputs: at one million a gap of 0.5 passes and 2 fails. Next to
    // zero only a tiny absolute allowance is left, which accepts 1e-45 but not 1e-30.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {0.0f, 0.0f, true},
        {0.0f, 1e-45f, true},       {0.0f, 1e-30f, false},   {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false}, {-1.0f, 1.0f, false},    {kNaN, kNaN, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(Mathf, InterpolationEdges) {
    // An empty interval would divide zero width into the offset, so it yields 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, -2.0f, 0.5f), 0.5f);
    // With t = 0.25, 3t² - 2t³ is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    float velocity = 0.0f;
    float x = 0.0f;
    float previous = x;
    for (int32_t i = 0; i < 200; ++i) {
        // Velocity is passed by reference and must survive between iterations, since each step
        // builds on the speed left by the last. The 200 steps of 0.02 cover 4 seconds, many times
        // the 0.3 smoothing time.
        x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);

    float free = 0.0f, capped = 0.0f;
    float unlimited = Mathf::SmoothDamp(0.0f, 100.0f, free, 1.0f, Mathf::Infinity, 0.1f);
    // A speed limit of 2 over a step of 0.1 allows a move of at most 0.2, while the unlimited call
    // from the same start passes 1.
    float limited = Mathf::SmoothDamp(0.0f, 100.0f, capped, 1.0f, 2.0f, 0.1f);
    EXPECT_GT(unlimited, 1.0f);
    EXPECT_GT(limited, 0.0f);
    EXPECT_LE(limited, 2.0f * 0.1f);
}

TEST(Mathf, SmoothDampWithZeroTimeStepKeepsVelocityFinite) {
    // At the target on a paused frame the overshoot guard must not divide by the zero time step.
    float velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = 3.0f;
    // With no time elapsed the position must not move, even though the velocity is not zero.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

}  // namespace

TEST(Mathf, ClampNaNToMinAndNonNegativeTurnNaNIntoTheLowEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float value; float clamped; float nonNegative; };
    // NonNegative bounds the low end alone, so 3 and infinity pass through, whereas the clamp to
    // [0, 1] brings both down to 1.
    for (Case c : {Case{nan, 0.0f, 0.0f}, Case{-2.0f, 0.0f, 0.0f}, Case{0.5f, 0.5f, 0.5f}, Case{3.0f, 1.0f, 3.0f},
                   Case{inf, 1.0f, inf}, Case{-inf, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::ClampNaNToMin(c.value, 0.0f, 1.0f), c.clamped);
        EXPECT_EQ(Mathf::NonNegative(c.value), c.nonNegative);
    }
}

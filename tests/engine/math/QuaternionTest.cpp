/*
 * Tests rotations mainly by what they do to known vectors, which fixes the handedness, the Euler
 * order and the order of multiplication without relying on raw components. Where two rotations are
 * compared, SameRotation is used because q and -q turn vectors alike. Euler angles are checked
 * both from a table and by a seeded random round trip. Degenerate inputs, such as zero axes and
 * zero quaternions, are expected to give the identity.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Random.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using MathTest::Near;
using MathTest::SameRotation;

TEST(Quaternion, RotatesAxesInTheLeftHandedFrame) {
    struct Case {
        Vector3 euler, in, out;
    };
    // Angles are in degrees. A positive yaw turns forward to the right, a positive pitch turns it
    // down, and a positive roll turns right towards up.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw right
        {{0, 90, 0}, Vector3::Right(), Vector3::Back()},
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},  // pitch down
        {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},  // roll
        {{0, 0, 90}, Vector3::Up(), Vector3::Left()},
        {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90.0f, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
    // An axis of length 5 must give the same turn as a unit axis.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90.0f, Vector3(0.0f, 5.0f, 0.0f)) * Vector3::Forward(), Vector3::Right()));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // With both x and y set, the order decides where forward ends up.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::Forward(), Vector3::Down()));
    // The roll takes right to up, then the pitch takes up to forward. In the reverse order, pitch
    // would leave right alone and the roll would end at up.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::Right(), Vector3::Up()));

    Vector3 e(25.0f, -130.0f, 75.0f);
    // The rightmost factor acts first, so Z stands last in the product and Y first.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) * Quaternion::AngleAxis(e.x, Vector3::Right()) *
                          Quaternion::AngleAxis(e.z, Vector3::Forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles come back in [0, 360), so -30 reads as 330 and 400 as 40. At the poles y and z turn
    // about the same line and merge: looking down gives y = 30 - 20 = 10, looking up gives 30 + 20
    // = 50, with z set to 0.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{350, 10, 5}, {350, 10, 5}},
        {{45, 300, 200}, {45, 300, 200}},
        {{0, 0, 0}, {0, 0, 0}},
        {{-30, 400, -90}, {330, 40, 270}},
        {{0, -180, 0}, {0, 180, 0}},
        {{100, 0, 0}, {80, 180, 180}},  // x is read in [-90, 90]
        {{90, 30, 20}, {90, 10, 0}},    // straight down: z folds into y
        {{270, 30, 20}, {270, 50, 0}},  // straight up
    };
    for (const Case& c : cases) {
        Vector3 got = Quaternion::Euler(c.in).EulerAngles();
        EXPECT_TRUE(Near(got, c.out, 2e-3f)) << c.in.x << "," << c.in.y << "," << c.in.z;
        // Different angle triples can describe one rotation, as (100, 0, 0) and (80, 180, 180) do,
        // so the rotation itself is compared too.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(got), Quaternion::Euler(c.in)));
    }
    // Just below a full turn must not read back as 360.
    for (float tiny : {-1e-5f, -1e-6f, -1e-9f}) {
        // Adding 360 to such a small negative angle rounds to exactly 360 in float, which would
        // break the half-open range.
        Vector3 got = Quaternion::Euler(tiny, tiny, tiny).EulerAngles();
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f) << tiny;
        }
    }
}

TEST(Quaternion, EulerRoundTripHoldsForAnyRotation) {
    // The fixed seed makes a failure repeatable.
    Engine::Random random(7);
    for (int32_t i = 0; i < 2000; ++i) {
        Vector3 e(random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f));
        // Multiples of 20 use a pitch of exactly 90, and the other multiples of 10 fall within
        // 0.001 of -90. Purely random angles would seldom reach these cases, where z folds into y.
        if (i % 10 == 0) e.x = (i % 20 == 0) ? 90.0f : -90.0f + random.Range(-1e-3f, 1e-3f);  // near the poles
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        for (int32_t k = 0; k < 3; ++k) {
            ASSERT_GE(back[k], 0.0f);
            ASSERT_LT(back[k], 360.0f);
        }
        // Reading angles near a pole loses some precision, so the limit is twice the usual one.
        // The angles themselves are not compared, since inputs up to 720 come back wrapped.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(back), q, 2e-3f)) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Quaternion, LookRotationPointsForwardWithUpKept) {
    Quaternion q = Quaternion::LookRotation(Vector3::Right());
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Up()));

    Vector3 dir = Vector3(1.0f, 2.0f, -3.0f);
    // The direction is deliberately not unit length; the result has to match its normalized form.
    Quaternion tilted = Quaternion::LookRotation(dir, Vector3::Up());
    EXPECT_TRUE(Near(tilted * Vector3::Forward(), dir.Normalized()));
    // A right axis level with the ground means no roll, and the positive dot product below rules
    // out an upside-down result.
    EXPECT_NEAR(Vector3::Dot(tilted * Vector3::Right(), Vector3::Up()), 0.0f, 1e-6f);  // no roll
    EXPECT_GT(Vector3::Dot(tilted * Vector3::Up(), Vector3::Up()), 0.0f);

    // An up hint perpendicular to forward is met exactly.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Forward(), Vector3::Right()) * Vector3::Up(), Vector3::Right()));
    // A zero direction defines no heading, so the identity is returned.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Up parallel to forward still faces forward.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3(0, -3, 0)) * Vector3::Forward(), Vector3::Down()));
}

TEST(Quaternion, FromToRotationIncludingOppositeVectors) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors have a zero cross product and so give no rotation axis; a perpendicular one
    // has to be chosen. The check looks at where the vector ends up, so it does not depend on
    // which axis that is.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {Vector3(1, 2, 3), Vector3(-4, 0.5f, 2)},
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Right(), Vector3(-2, 0, 0)},
        {Vector3::Up(), Vector3::Up()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.Normalized(), c.to.Normalized()));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, InverseUndoesAndProductAppliesRightFirst) {
    Quaternion q = Quaternion::Euler(30, 60, -45);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    Vector3 v(1.0f, -2.0f, 0.5f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));

    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), yaw * (pitch * Vector3::Forward())));
    // Pitch acts first and takes forward to down, which the yaw leaves in place. Swapped, yaw
    // takes forward to right, which the pitch leaves in place.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));
}

TEST(Quaternion, AngleIsAccurateAndIgnoresSign) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // For 0.05 degrees the dot product is about 1e-7 below 1, where neighbouring floats are 6e-8
    // apart. An arccosine of that value alone would be too coarse for this tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.05f, Vector3::Up())), 0.05f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(170.0f, Vector3::Right())), 170.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
    // Equality also treats q and -q as the same rotation.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
}

TEST(Quaternion, InterpolationTakesTheShortArc) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::Up());
    // The same rotation as b, but with a negative dot product against a. Unless one sign is
    // flipped, interpolation would go the long way round and give -135 degrees at the midpoint
    // instead of 45.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    Quaternion half = Quaternion::AngleAxis(45.0f, Vector3::Up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.5f), b));  // t is clamped
    // Unclamped, t = 2 carries on past b to twice its 90 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180.0f, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up())));

    Quaternion stepped = Quaternion::RotateTowards(a, b, 10.0f);
    EXPECT_NEAR(Quaternion::Angle(a, stepped), 10.0f, 1e-3f);
    // A step larger than the remaining 90 degrees stops at b instead of passing it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 500.0f), b));
}

TEST(Quaternion, DegenerateInputsGiveIdentity) {
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::Identity());
    // Normalizing gives y = w = 0.7071, a half angle of 45 degrees, which is a 90 degree turn
    // about up.
    Quaternion scaled = Quaternion(0.0f, 2.0f, 0.0f, 2.0f).Normalized();
    EXPECT_TRUE(SameRotation(scaled, Quaternion::AngleAxis(90.0f, Vector3::Up())));
    EXPECT_EQ(Quaternion(0, 0, 0, 0).EulerAngles(), Vector3::Zero());
}

}  // namespace

/*
 * Exercises the vector types as plain value arithmetic: tolerant equality, left-handed products
 * and angles, degenerate inputs, clamped steps, damping, conversions and checked indexing.
 * EXPECT_EQ goes through the vectors' own tolerant equality, while Near serves results that need a
 * wider or explicit margin.
 */
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "MathTestUtil.h"
#include "engine/math/Vector4.h"

namespace {

using Engine::Mathf;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;
using MathTest::Near;

// The tolerance lies near 1e-5 per component: a difference of 0.000005 is equal, one of 0.00002 is
// not. The last component of Vector4 counts as well.
TEST(Vector3, EqualityToleratesOneHundredThousandth) {
    Vector3 a(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(a == Vector3(1.0f, 2.0f, 3.000005f));
    EXPECT_FALSE(a == Vector3(1.0f, 2.0f, 3.00002f));
    EXPECT_TRUE(a != Vector3(1.0f, 2.00002f, 3.0f));
    EXPECT_TRUE(Vector2(1.0f, 2.0f) == Vector2(1.000005f, 2.0f));
    EXPECT_FALSE(Vector4(0, 0, 0, 1) == Vector4(0, 0, 0, 1.00002f));
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    struct Case {
        Vector3 a, b, cross;
    };
    // Swapping the operands flips the result: Up with Forward gives Right, Forward with Up gives
    // Left.
    const Case cases[] = {
        {Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {Vector3::Forward(), Vector3::Up(), Vector3::Left()},
    };
    for (const Case& c : cases) EXPECT_EQ(Vector3::Cross(c.a, c.b), c.cross);
}

TEST(Vector3, AnglesAreExactForSmallTurnsAndSignedByAxis) {
    // The cosine of so small an angle is about 1 - 5e-9, which a float rounds to 1, so an arc
    // cosine of the dot product would return 0 here.
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3(1.0f, 1e-4f, 0.0f)), 1e-4f * Mathf::Rad2Deg, 1e-7f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right(), Vector3(-2.0f, 0.0f, 0.0f)), 180.0f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f);
    // In 2D the turn from right to up is positive, without an axis to choose the sign.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Up(), Vector2::Right()), 90.0f);
}

TEST(Vector3, DegenerateInputsGiveZeroNotNaN) {
    // A length of 1e-6 is treated as zero, so the result is the zero vector and not a blown-up
    // direction.
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3::Project(Vector3::One(), Vector3::Zero()), Vector3::Zero());
    // A zero normal defines no plane, so nothing is removed from the vector.
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3::One(), Vector3::Zero()), Vector3::One());
    // The distance left is zero here; dividing by it to get a direction would give NaN.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::One(), Vector3::One(), 1.0f), Vector3::One());
    EXPECT_EQ(Vector2(0.0f, 1e-7f).Normalized(), Vector2::Zero());
}

TEST(Vector3, StepAndClampOperations) {
    EXPECT_TRUE(Near(Vector3(3.0f, 4.0f, 0.0f).Normalized(), Vector3(0.6f, 0.8f, 0.0f)));
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::Zero(), Vector3(10.0f, 0.0f, 0.0f), 4.0f), Vector3(4.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(1.0f, 0.0f, 0.0f), 4.0f), Vector3(1.0f, 0.0f, 0.0f));
    // Length 10 is cut to 5, so each component is halved.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0.0f, 6.0f, 8.0f), 5.0f), Vector3(0.0f, 3.0f, 4.0f)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 1.0f, 0.0f), 5.0f), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Near(Vector3::Project(Vector3(2.0f, 3.0f, 4.0f), Vector3(0.0f, 5.0f, 0.0f)), Vector3(0.0f, 3.0f, 0.0f)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(2.0f, 3.0f, 4.0f), Vector3::Up()), Vector3(2.0f, 0.0f, 4.0f)));
    EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), Vector3::One(), 2.0f), Vector3::One());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::Zero(), Vector3::One(), 2.0f), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6));
}

TEST(Vector3, SmoothDampSettlesAndSurvivesAPausedFrame) {
    Vector3 velocity;
    Vector3 p;
    Vector3 target(3.0f, -4.0f, 12.0f);
    for (int32_t i = 0; i < 300; ++i) {
        p = Vector3::SmoothDamp(p, target, velocity, 0.2f, Mathf::Infinity, 0.02f);
        // The target's length is 13 and the path starts at the origin, so a larger distance from
        // the origin would mean an overshoot.
        ASSERT_LE(Vector3::Distance(p, Vector3::Zero()), target.Magnitude() + 1e-4f);
    }
    EXPECT_TRUE(Near(p, target, 1e-3f));

    // A step of zero time must neither move the point nor divide by that time, which would leave
    // NaN in the velocity carried to the next frame.
    Vector3 still = Vector3::SmoothDamp(target, target, velocity, 0.2f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(still, target);
    EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));

    Vector2 v2;
    Vector2 q = Vector2::SmoothDamp(Vector2::Zero(), Vector2(1.0f, 1.0f), v2, 0.1f, 1.0f, 0.05f);
    EXPECT_GT(q.x, 0.0f);
    // The speed limit of 1 allows 0.05 in a step of 0.05, although the target is about 1.41 away.
    EXPECT_LE(q.Magnitude(), 1.0f * 0.05f + 1e-6f);
}

TEST(Vector3, ConvertsBetweenSizes) {
    // Conversions are implicit: growing fills the new components with 0, shrinking drops the last
    // ones.
    Vector3 fromTwo = Vector2(1.0f, 2.0f);
    EXPECT_EQ(fromTwo, Vector3(1.0f, 2.0f, 0.0f));
    Vector2 fromThree = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(fromThree, Vector2(1.0f, 2.0f));
    Vector4 fromThreeUp = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(fromThreeUp, Vector4(1.0f, 2.0f, 3.0f, 0.0f));
    Vector3 fromFour = Vector4(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(fromFour, Vector3(1.0f, 2.0f, 3.0f));
}

TEST(Vector3, IndexerRejectsOutOfRange) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    v[2] = 7.0f;
    EXPECT_EQ(v.z, 7.0f);
    // The cast picks the indexer that reads from a const vector.
    EXPECT_EQ(static_cast<const Vector3&>(v)[1], 2.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    EXPECT_THROW(Vector2()[2], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
}

}  // namespace

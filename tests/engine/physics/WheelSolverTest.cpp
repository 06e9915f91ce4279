#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelSolver.h"

using Engine::WheelFrictionCurve;
using namespace Engine::detail;

namespace {

TEST(WheelFrictionCurveTest, FollowsExtremumAndAsymptote) {
    WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip;
        float value;
    };
    const Case cases[] = {
        {0.0f, 0.0f},  {0.2f, 1.5f},    {0.4f, 2.0f},   {0.6f, 1.5f},  {0.8f, 1.0f},
        {5.0f, 1.0f},  {-0.4f, -2.0f},  {-5.0f, -1.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-5f) << "slip " << c.slip;
    EXPECT_FLOAT_EQ(curve.Peak(), 2.0f);
    // Rising up to the extremum, falling after it.
    EXPECT_LT(curve.Evaluate(0.3f), curve.Evaluate(0.39f));
    EXPECT_GT(curve.Evaluate(0.5f), curve.Evaluate(0.7f));
}

TEST(WheelFrictionCurveTest, AnAsymptoteAboveTheExtremumIsThePeak) {
    WheelFrictionCurve curve{0.2f, 0.8f, 0.5f, 1.2f, 1.0f};
    EXPECT_FLOAT_EQ(curve.Peak(), 1.2f);
    EXPECT_NEAR(curve.Evaluate(10.0f), 1.2f, 1e-6f);
}

TEST(WheelFrictionEllipseTest, ScalesOnlyWhatLiesOutside) {
    struct Case {
        WheelForce in;
        WheelForce out;
    };
    // Half-axes 100 forward, 50 sideways.
    const Case cases[] = {
        {{60.0f, 20.0f}, {60.0f, 20.0f}},     // inside
        {{100.0f, 0.0f}, {100.0f, 0.0f}},     // on the edge
        {{200.0f, 0.0f}, {100.0f, 0.0f}},     // forward only
        {{0.0f, -150.0f}, {0.0f, -50.0f}},    // sideways only, sign kept
        {{100.0f, 50.0f}, {70.7107f, 35.3553f}},  // both at their maxima: onto the ellipse along the ray
    };
    for (const auto& c : cases) {
        WheelForce f = CombineFriction(c.in, 100.0f, 50.0f);
        EXPECT_NEAR(f.forward, c.out.forward, 1e-3f) << c.in.forward << ", " << c.in.side;
        EXPECT_NEAR(f.side, c.out.side, 1e-3f) << c.in.forward << ", " << c.in.side;
    }
    WheelForce none = CombineFriction({10.0f, 10.0f}, 0.0f, 0.0f);
    EXPECT_EQ(none.forward, 0.0f);
    EXPECT_EQ(none.side, 0.0f);
}

TEST(WheelSpinTest, BrakeStopsTheSpinButNeverReversesIt) {
    struct Case {
        float omega, brake, expected;
    };
    // Inertia 2, 0.1 s: a brake of 40 N m takes 2 rad/s.
    const Case cases[] = {
        {10.0f, 40.0f, 8.0f}, {-10.0f, 40.0f, -8.0f}, {1.5f, 40.0f, 0.0f},
        {-1.5f, 40.0f, 0.0f}, {0.0f, 40.0f, 0.0f},    {5.0f, -40.0f, 5.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BrakeSpin(c.omega, c.brake, 2.0f, 0.1f), c.expected) << c.omega << " braked by " << c.brake;
}

TEST(WheelSpinTest, SpinsUpFreelyInTheAirAndTheBrakeHoldsItAgainstTheMotor) {
    WheelSpin spin{0.5f, 0.3f, 10.0f, 0.0f};
    WheelFrictionCurve curve;
    float omega = 0.0f;
    WheelForce f = SolveWheel(omega, spin, nullptr, curve, curve, 0.02f, 30);
    EXPECT_NEAR(omega, 10.0f / 0.5f * 0.02f, 1e-5f);
    EXPECT_EQ(f.forward, 0.0f);
    EXPECT_EQ(f.side, 0.0f);

    spin.brakeTorque = 20.0f;  // stronger than the motor: the wheel locks at once and stays locked
    for (int i = 0; i < 10; ++i) SolveWheel(omega, spin, nullptr, curve, curve, 0.02f, 30);
    EXPECT_EQ(omega, 0.0f);
}

TEST(WheelSpinTest, AGrippingWheelRollsAtTheGroundSpeed) {
    WheelSpin spin{0.5f, 0.3f, 0.0f, 0.0f};
    WheelGround ground{500.0f, 50.0f, 10.0f, 0.0f};
    WheelFrictionCurve curve;
    float omega = 0.0f;
    WheelForce f = SolveWheel(omega, spin, &ground, curve, curve, 0.02f, 30);
    EXPECT_LT(f.forward, 0.0f);  // the tyre drags the vehicle while the wheel spins up
    for (int i = 0; i < 20; ++i) f = SolveWheel(omega, spin, &ground, curve, curve, 0.02f, 30);
    EXPECT_NEAR(omega * spin.radius, 10.0f, 0.05f);
    EXPECT_NEAR(f.forward, 0.0f, 1.0f);
}

TEST(WheelSpinTest, ALockedWheelSkidsAtTheFullForceAndSideGripShrinksToTheEllipse) {
    WheelSpin spin{0.5f, 0.3f, 0.0f, 1e6f};
    WheelGround ground{500.0f, 0.0f, 10.0f, 2.0f};  // no carried mass: the speeds stay put
    WheelFrictionCurve forward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve side{0.2f, 1.0f, 0.5f, 0.9f, 1.0f};
    float omega = 0.0f;
    WheelForce f = SolveWheel(omega, spin, &ground, forward, side, 0.02f, 10);
    EXPECT_EQ(omega, 0.0f);
    // Alone: forward -0.5 x 500 and side -0.9 x 500, outside the ellipse of half-axes 500 and 500 by 1.06.
    float k = 1.0f / std::sqrt(1.06f);
    EXPECT_NEAR(f.forward, -250.0f * k, 0.5f);
    EXPECT_NEAR(f.side, -450.0f * k, 0.5f);
}

}  // namespace

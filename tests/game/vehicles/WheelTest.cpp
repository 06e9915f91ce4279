/*
 * Checks a wheel that passes torque and brake to its collider and turns a visual child by rolling,
 * spinning and steering. Each test builds its wheel with Make, calls it directly and reads back
 * the collider, the angles or the mark that asks for a rotation update. No frames are stepped, so
 * the visual follows a steer only when UpdateWheel is called by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/Wheel.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Vehicles::Wheel;

namespace {

class WheelTest : public TestSupport::EngineTest {
protected:
    // A wheel with a visual child node, woken after its fields are set.
    Wheel* Make(float radius, bool flipX, bool withCollider = true) {
        // Open until the function returns, so the optional collider is also assigned before the
        // wheel wakes.
        Application::BuildScope scope;
        auto* go = GameObject::Create("wheel");
        auto* visual = GameObject::Create("visual");
        visual->transform()->SetParent(go->transform(), false);
        auto* wheel = go->AddComponent<Wheel>();
        wheel->m_rotationTarget = visual->transform();
        wheel->m_radius = radius;
        wheel->m_flipX = flipX;
        wheel->m_turnInfluence = 0.5f;
        wheel->m_brakeInfluence = 0.25f;
        if (withCollider) wheel->m_collider = go->AddComponent<WheelCollider>();
        return wheel;
    }
};

TEST_F(WheelTest, TorqueReachesTheColliderOnlyOnAMotoredWheel) {
    Wheel* wheel = Make(0.5f, false);
    // A leftover torque shows that a wheel without a motor writes 0 to the collider rather than
    // skipping the call.
    wheel->m_collider->SetMotorTorque(5.0f);
    wheel->ApplyTorque(120.0f);
    EXPECT_EQ(wheel->m_collider->MotorTorque(), 0.0f);
    EXPECT_EQ(wheel->TorqueForce(), 0.0f);

    wheel->m_isMotored = true;
    wheel->ApplyTorque(-40.0f);
    EXPECT_EQ(wheel->m_collider->MotorTorque(), -40.0f);

    wheel->ApplyBrake(200.0f);  // callers apply the brake influence themselves
    EXPECT_EQ(wheel->m_collider->BrakeTorque(), 200.0f);
    // The collider gets the full 200, while BrakeForce reports it scaled by the brake influence:
    // 200 * 0.25 = 50.
    EXPECT_EQ(wheel->BrakeForce(), 50.0f);

    wheel->m_collider->SetMass(33.0f);
    EXPECT_EQ(wheel->Mass(), 33.0f);
    EXPECT_EQ(wheel->RPM(), 0.0f);
    EXPECT_FALSE(wheel->IsGrounded());
}

TEST_F(WheelTest, RollTurnsByDistanceOverCircumferenceAndWholeTurnsMarkNothing) {
    struct Case {
        float radius;
        bool flipX;
        float turns;  // of the circumference
        float pitch;
        bool marked;
    };
    // The pitch is distance / circumference * 360 with whole turns dropped: 1.5 turns are 540
    // degrees, so 180 remain. Flipping reverses the sign. A result just short of 360 must count as
    // a whole turn, or the wheel would be marked for no visible change.
    const Case cases[] = {
        {0.5f, false, 1.0f, 0.0f, false},   {0.42f, false, 1.0f, 0.0f, false},  // rounding leaves 359.99997
        {0.37f, true, 2.0f, 0.0f, false},   {0.5f, false, 0.25f, 90.0f, true},
        {0.5f, true, 0.25f, -90.0f, true},  {0.3f, false, 1.5f, 180.0f, true},
    };
    for (const auto& c : cases) {
        Wheel* wheel = Make(c.radius, c.flipX);
        wheel->Roll(c.turns * wheel->Circumference());
        EXPECT_NEAR(wheel->LocalAngles().x, c.pitch, 1e-3f) << c.radius << " x " << c.turns;
        EXPECT_EQ(wheel->RequiresUpdate(), c.marked) << c.radius << " x " << c.turns;
    }
}

TEST_F(WheelTest, SteerOnAFlippedWheelTurnsFromBehindAndTheMarkStays) {
    Wheel* wheel = Make(0.5f, true);
    EXPECT_EQ(wheel->SteerAngle(), 180.0f);
    wheel->Steer(0.0f);
    EXPECT_FALSE(wheel->RequiresUpdate());

    wheel->Steer(40.0f);
    // A flipped wheel starts from 180, and the turn influence halves the input: 180 + 40 * 0.5 =
    // 200.
    EXPECT_EQ(wheel->SteerAngle(), 200.0f);
    EXPECT_TRUE(wheel->RequiresUpdate());
    wheel->UpdateWheel(0.02f);
    // Compares the angle between the rotations, because one rotation can be written with different
    // Euler angles or quaternion signs.
    EXPECT_NEAR(Quaternion::Angle(wheel->m_rotationTarget->LocalRotation(), Quaternion::Euler(0, 200, 0)), 0.0f, 0.01f);

    // Marked for good: the next call writes the rotation again.
    wheel->m_rotationTarget->SetLocalRotation(Quaternion::Identity());
    wheel->UpdateWheel(0.02f);
    EXPECT_NEAR(Quaternion::Angle(wheel->m_rotationTarget->LocalRotation(), Quaternion::Euler(0, 200, 0)), 0.0f, 0.01f);
}

TEST_F(WheelTest, AWheelWithoutColliderOnlyTurnsItsVisual) {
    Wheel* wheel = Make(0.5f, false, false);
    wheel->m_isMotored = true;
    wheel->ApplyTorque(10.0f);
    wheel->ApplyBrake(10.0f);
    // The torque is kept on the wheel itself, so it can be read without a collider. Mass then
    // reads 10, and the rpm and ground checks give 0 and false.
    EXPECT_EQ(wheel->TorqueForce(), 10.0f);
    EXPECT_EQ(wheel->Mass(), 10.0f);
    EXPECT_EQ(wheel->RPM(), 0.0f);
    EXPECT_FALSE(wheel->IsGrounded());
    // Spin takes degrees, unlike Roll, which takes a distance.
    wheel->Spin(45.0f);
    EXPECT_EQ(wheel->LocalAngles().x, 45.0f);
}

}  // namespace

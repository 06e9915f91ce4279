/*
 * Hangs a wheel with a downward sphere cast under a rigid body, runs physics frames or single
 * casts, and checks the spring force that results. Displacement is the cast distance minus the hit
 * distance, the force follows from it under a limit per second, and the bodies' velocities show
 * where it went. Body() must come before Wheel(), which parents its node to that body. The
 * caster's own updates are switched off, so a test either steps frames or calls Cast() and then
 * asks for the active hit.
 */
#include "game/vehicles/SimpleWheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "quilo/raycasting/Casters.h"

using namespace Engine;
using Game::Scripts::Vehicles::SimpleWheelCollider;
using Quilo::Raycasting::SphereCaster;

namespace {

// Bodies stand away from the world origin: a hit point there counts as a start overlap.
class SimpleWheelColliderTest : public TestSupport::PhysicsTest {
protected:
    static constexpr float kCastDistance = 0.5f;
    // The sphere's centre travels the hit distance, so ground contact comes one radius early: a
    // node at 0.45 above the ground reports 0.45 - 0.1 = 0.35.
    static constexpr float kCastRadius = 0.1f;

    void SetUp() override {
        PhysicsTest::SetUp();
        // The fixed step and the frame time are the same, so one frame makes one physics step and
        // the expected force can be counted in frames.
        Time::SetFixedDeltaTime(kDt);
        Runner().SetFrameTime(kDt);
    }

    // A body with a thin box (half height 0.1) at its centre.
    Rigidbody* Body(const Vector3& position, float mass) {
        Application::BuildScope scope;
        auto* go = GameObject::Create("body");
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize({1.6f, 0.2f, 2.4f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }

    // A wheel under the body casting straight down from its node; its cast starts inside the body's box.
    SimpleWheelCollider* Wheel(Rigidbody* body, const Vector3& local, float maxDeltaForce) {
        Application::BuildScope scope;
        auto* go = GameObject::Create("wheel");
        go->transform()->SetParent(body->transform(), false);
        go->transform()->SetLocalPosition(local);
        auto* caster = go->AddComponent<SphereCaster>();
        caster->m_settings.direction = Vector3::Down();
        caster->m_settings.distance = kCastDistance;
        caster->m_settings.radius = kCastRadius;
        // Must leave room for more than one hit, because the body's own box takes up an entry
        // before the ground does.
        caster->m_settings.maxHits = 8;
        caster->m_settings.layerMask = Physics::kAllLayers;
        caster->m_updateType = Quilo::Shared::UpdateType::None;
        auto* wheel = go->AddComponent<SimpleWheelCollider>();
        wheel->m_caster = caster;
        // A limit of 1e9 has no practical effect and lets the force reach its target within one
        // step; small values such as 200 make the limit itself visible.
        wheel->m_maxDeltaForce = maxDeltaForce;
        return wheel;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runner().Step();
    }
};

// The block's top is at 0 and the wheel node at 0.3 - 0.4 = -0.1, inside it, while the body's box
// ends at 0.2 and touches nothing. With gravity off too, the spring is the only source of the
// velocity checked below.
TEST_F(SimpleWheelColliderTest, ARestingSpringPullsWithTheFullSpringForce) {
    // The cast starts inside a static box: a start overlap leaves the displacement at 0.
    auto* block = GameObject::Create("block");
    block->transform()->SetPosition({0, -0.5f, 0});
    block->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    Rigidbody* body = Body({0, 0.3f, 0}, 10.0f);
    body->SetUseGravity(false);
    SimpleWheelCollider* wheel = Wheel(body, {0, -0.4f, 0}, 1e9f);

    Frames(1);
    EXPECT_TRUE(wheel->isGrounded());
    EXPECT_EQ(wheel->Displacement(), 0.0f);
    EXPECT_EQ(wheel->LastForceAmount(), -wheel->m_springForce);
    EXPECT_NEAR(body->Velocity().y, -wheel->m_springForce / 10.0f * kDt, 0.05f);  // pulled into the block
}

TEST_F(SimpleWheelColliderTest, ForceChangesByAtMostMaxDeltaForcePerSecond) {
    Ground();
    Rigidbody* body = Body({3, 0.6f, 0}, 10.0f);
    // A kinematic body isn't moved by the spring, so the displacement and the target force stay
    // the same over the frames and only the limit shapes the result.
    body->SetIsKinematic(true);
    // Hit 0.35 down: displacement 0.15, spring target 0.15 * 5000 / 0.5 = 1500.
    SimpleWheelCollider* wheel = Wheel(body, {0, -0.15f, 0}, 200.0f);
    Frames(1);
    ASSERT_TRUE(wheel->isGrounded());
    EXPECT_NEAR(wheel->Displacement(), 0.15f, 0.01f);
    EXPECT_NEAR(wheel->LastForceAmount(), 200.0f * kDt, 1e-4f);
    Frames(4);
    // One frame before and four here make five steps, each adding 200 * kDt, still far below the
    // target of 1500.
    EXPECT_NEAR(wheel->LastForceAmount(), 5 * 200.0f * kDt, 1e-3f);

    wheel->m_maxDeltaForce = 1e9f;
    Frames(1);
    // The tolerance matches the one on the displacement: 0.01 * 5000 / 0.5 = 100.
    EXPECT_NEAR(wheel->LastForceAmount(), 1500.0f, 100.0f);

    // Falling back is limited the same way.
    body->transform()->SetPosition({3, 0.65f, 0});  // displacement 0.1: 1000
    // The target is now about 500 lower, but one step may take off only 1000 * kDt.
    wheel->m_maxDeltaForce = 1000.0f;
    const float before = wheel->LastForceAmount();
    Frames(1);
    EXPECT_NEAR(wheel->LastForceAmount(), before - 1000.0f * kDt, 1e-3f);
}

TEST_F(SimpleWheelColliderTest, HitSelectionSkipsTheOwnBodyAndTakesStartOverlapsAtOnce) {
    Ground();
    Rigidbody* body = Body({3, 0.6f, 0}, 10.0f);
    body->SetIsKinematic(true);
    SimpleWheelCollider* wheel = Wheel(body, {0, -0.15f, 0}, 200.0f);  // starts inside the own box
    SphereCaster* caster = wheel->m_caster;
    RaycastHit hit;

    caster->Cast();
    ASSERT_GE(caster->hitCount(), 2);  // the own box at 0 and the ground
    ASSERT_TRUE(wheel->TryGetActiveHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "ground");
    EXPECT_NEAR(hit.distance, 0.35f, 0.01f);
    // No frame runs in this test, so the displacement is already current once the lookup has
    // returned.
    EXPECT_NEAR(wheel->Displacement(), kCastDistance - hit.distance, 1e-6f);

    // A foreign collider overlapping the start wins at distance 0 and keeps the displacement.
    auto* rock = GameObject::Create("rock");
    // The rock spans 0.35 to 0.45 in height and the cast sphere, centred at 0.45, reaches down to
    // 0.35, so they overlap before the cast moves.
    rock->transform()->SetPosition({3, 0.4f, 0});
    rock->AddComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    const float displacement = wheel->Displacement();
    caster->Cast();
    ASSERT_TRUE(wheel->TryGetActiveHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "rock");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(wheel->Displacement(), displacement);

    // Only the own box: no hit.
    body->transform()->SetPosition({3, 5.0f, 0});
    caster->Cast();
    EXPECT_FALSE(wheel->TryGetActiveHit(hit));
    // The hit still held the rock, so a failed lookup has to clear it.
    EXPECT_FALSE(hit.collider);
}

TEST_F(SimpleWheelColliderTest, NoHitLetsTheForceAndDisplacementFallAway) {
    Ground();
    Rigidbody* body = Body({3, 0.6f, 0}, 10.0f);
    body->SetIsKinematic(true);
    SimpleWheelCollider* wheel = Wheel(body, {0, -0.15f, 0}, 1e9f);
    Frames(1);
    ASSERT_NEAR(wheel->LastForceAmount(), 1500.0f, 100.0f);
    wheel->m_maxDeltaForce = 200.0f;
    body->transform()->SetPosition({3, 5.0f, 0});
    const float force = wheel->LastForceAmount();
    Frames(1);
    EXPECT_FALSE(wheel->isGrounded());
    // Nothing below: a whole maxDeltaForce; the cast still meets the own box, which is skipped, so the step's share
    // of it goes too.
    EXPECT_NEAR(wheel->LastForceAmount(), force - 200.0f - 200.0f * kDt, 1e-3f);
    EXPECT_EQ(wheel->Displacement(), 0.0f);
    // About 1300 is left and each frame takes a little over 200, so it's gone after seven frames;
    // the others show that the force stops at 0 and doesn't turn negative.
    Frames(10);
    EXPECT_EQ(wheel->LastForceAmount(), 0.0f);
}

TEST_F(SimpleWheelColliderTest, ABodyOnFourWheelsStaysAtRestOnAPlane) {
    Ground();
    constexpr float kMass = 100.0f;
    // Each spring carries a quarter of the weight at rest.
    const float displacement = kMass * 9.81f / 4.0f * kCastDistance / 5000.0f;
    // The displacement is 981 / 4 * 0.5 / 5000 = 0.0245, so the nodes sit at 0.1 + 0.5 - 0.0245 =
    // 0.5755. The body goes 0.1 higher because the mounts hang 0.1 below its centre.
    const float wheelHeight = kCastRadius + kCastDistance - displacement;
    Rigidbody* body = Body({0, wheelHeight + 0.1f, 0}, kMass);
    const Vector3 mounts[] = {{-0.7f, -0.1f, 1.1f}, {0.7f, -0.1f, 1.1f}, {-0.7f, -0.1f, -1.1f}, {0.7f, -0.1f, -1.1f}};
    SimpleWheelCollider* wheels[4];
    for (int i = 0; i < 4; ++i) wheels[i] = Wheel(body, mounts[i], 1e9f);
    const Vector3 start = body->Position();
    body->SetVelocity({0, 0, 0.001f});  // a drift as small as rounding leaves

    Frames(150);
    for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_LT(body->Velocity().Magnitude(), 0.01f);
    EXPECT_NEAR(body->Position().y, start.y, 0.01f);
    EXPECT_LT(std::fabs(body->Position().z - start.z), 0.05f);
}

TEST_F(SimpleWheelColliderTest, AMovingBodyBelowIsPushedBackOnlyAlongTheNormal) {
    Rigidbody* crate = Box({3, -0.5f, 0}, "crate", 50.0f);
    crate->gameObject()->GetComponent<BoxCollider>()->SetSize({4, 1, 4});
    crate->SetUseGravity(false);
    crate->SetVelocity({2, 0, 0});
    Rigidbody* body = Body({3, 0.6f, 0}, 10.0f);
    body->SetUseGravity(false);
    SimpleWheelCollider* wheel = Wheel(body, {0, -0.15f, 0}, 1e9f);

    Frames(1);
    ASSERT_TRUE(wheel->isGrounded());
    // One impulse acts on both bodies in opposite directions, so each velocity changes by push
    // over its own mass: the crate of 50 gets a fifth of what the body of 10 gets. The x values
    // show that the crate's sliding isn't passed on.
    const float push = wheel->LastForceAmount() * kDt;
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, push / 10.0f, 0.01f);
    EXPECT_NEAR(crate->Velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(crate->Velocity().y, -push / 50.0f, 0.01f);
}

TEST_F(SimpleWheelColliderTest, PropertiesKeepTheirRules) {
    Rigidbody* body = Body({0, 2, 0}, 10.0f);
    SimpleWheelCollider* wheel = Wheel(body, {0, 0, 0}, 200.0f);
    // A new wheel has radius 0.5; the circumference is worked out from the current radius and
    // follows SetRadius.
    EXPECT_FLOAT_EQ(wheel->Circumference(), 2.0f * Mathf::PI * 0.5f);
    wheel->SetRadius(0.3f);
    EXPECT_EQ(wheel->GetRadius(), 0.3f);
    EXPECT_FLOAT_EQ(wheel->Circumference(), 2.0f * Mathf::PI * 0.3f);

    // Negative torques are stored as 0, for motor and brake alike.
    wheel->SetMotorTorque(-5.0f);
    wheel->SetBrakeTorque(-1.0f);
    EXPECT_EQ(wheel->GetMotorTorque(), 0.0f);
    EXPECT_EQ(wheel->brakeTorque(), 0.0f);
    wheel->SetMotorTorque(12.0f);
    wheel->SetBrakeTorque(3.0f);
    EXPECT_EQ(wheel->motorTorque(), 12.0f);
    EXPECT_EQ(wheel->brakeTorque(), 3.0f);

    // Steering replaces only the local y angle; the tilt of 10 about x has to survive it.
    wheel->transform()->SetLocalEulerAngles({10, 0, 0});
    wheel->SetSteerAngle(30.0f);
    EXPECT_EQ(wheel->GetSteerAngle(), 30.0f);
    EXPECT_NEAR(wheel->transform()->LocalEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_NEAR(wheel->transform()->LocalEulerAngles().x, 10.0f, 1e-3f);
}

}  // namespace

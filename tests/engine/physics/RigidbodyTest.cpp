/*
 * Checks how a rigid body moves and how it stays tied to its node, comparing simulated results
 * with values worked out by hand. Tests either step the world directly or let the frame runner
 * drive it, which matters where interpolation or the engine's fixed step is under test. Many
 * switch gravity off so that a single force, impulse or drag accounts for the whole change in
 * velocity. The later tests cover mass properties gathered from child colliders and the body's
 * behaviour while it is disabled or rebuilt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "support/VectorAsserts.h"

using Engine::ForceMode;
using Engine::GameObject;
using Engine::Physics;
using Engine::Quaternion;
using Engine::Rigidbody;
using Engine::RigidbodyConstraints;
using Engine::Vector3;

namespace {

class RigidbodyTest : public TestSupport::PhysicsTest {};

using TestSupport::ExpectNear;

TEST_F(RigidbodyTest, FallsUnderGravityAndTheNodeFollows) {
    auto* rb = Box({0, 10, 0});
    Steps(50);  // 1 s
    float y = rb->transform()->Position().y;
    // Stepping the velocity before the position falls 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50) =
    // 5.00 m instead of the exact 4.905 m; the tolerance covers that difference.
    EXPECT_NEAR(y, 10.0f - 0.5f * 9.81f * 1.0f, 0.15f);
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(rb->Position(), rb->transform()->Position());
}

TEST_F(RigidbodyTest, CentreOfMassOffsetLandsUprightAndKeepsTheNodeAboveTheBody) {
    Ground();
    auto* go = GameObject::Create("bike");
    go->transform()->SetPosition({0, 2, 0});
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize({0.4f, 1.0f, 2.0f});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(10);
    ExpectNear(rb->CenterOfMass(), Vector3::Zero(), 1e-5f);
    // The automatic centre is at the node, so the custom one lies 0.3 below it: 2 - 0.3 = 1.7 in
    // the world.
    rb->SetCenterOfMass(rb->CenterOfMass() + Vector3(0, -0.3f, 0));
    ExpectNear(rb->WorldCenterOfMass(), {0, 1.7f, 0}, 1e-4f);
    // Three seconds give the box time to fall, land and settle.
    Steps(150);

    Quaternion q = go->transform()->Rotation();
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Identity()), 0.5f);
    EXPECT_NEAR(go->transform()->Position().y, 0.5f, 0.05f);  // resting on its box
    // The simulated body turns about its centre of mass, so the node's place is that centre minus
    // the rotated local offset.
    Vector3 expected = rb->WorldCenterOfMass() - q * Vector3(0, -0.3f, 0);
    ExpectNear(go->transform()->Position(), expected, 1e-4f);
    EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, LockedRotationAxesStayAtZeroAfterAnOffAxisTorqueImpulse) {
    Physics::SetGravity(Vector3::Zero());
    auto* rb = Box({0, 0, 0});
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    // The torque has a part about each axis, so the two locks have something to hold back while y
    // stays free to turn.
    rb->AddTorque({0.3f, 0.2f, 0.4f}, ForceMode::Impulse);
    Steps(25);
    EXPECT_EQ(rb->AngularVelocity().x, 0.0f);
    EXPECT_EQ(rb->AngularVelocity().z, 0.0f);
    EXPECT_GT(std::fabs(rb->AngularVelocity().y), 0.1f);
    Vector3 e = rb->Rotation().EulerAngles();
    // Shifting by 180 around the modulo maps angles near 360 to small negative ones: 359.999
    // becomes 539.999, then 179.999, then -0.001. Without it a tiny negative turn would read as
    // almost 360.
    EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
    EXPECT_GT(std::fabs(std::fmod(e.y + 180.0f, 360.0f) - 180.0f), 1.0f);
}

TEST_F(RigidbodyTest, FreezeRotationIsTheThreeRotationLocks) {
    auto* rb = Box({0, 0, 0});
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    rb->SetFreezeRotation(true);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // Dropping one of the three locks is enough for FreezeRotation() to answer false.
    rb->SetConstraints(rb->Constraints() & ~RigidbodyConstraints::FreezeRotationY);
    EXPECT_FALSE(rb->FreezeRotation());
    // Clears the two rotation locks still set and must leave the position lock alone.
    rb->SetFreezeRotation(false);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezePositionY);
}

TEST_F(RigidbodyTest, DragDividesVelocityBy1PlusDragTimesDtEachStep) {
    Physics::SetGravity(Vector3::Zero());
    struct Case {
        float drag, angularDrag;
    };
    // With drag 5 each step divides by 1.1, so ten steps leave 10 / 1.1^10 = 3.86 m/s; with
    // angular drag 20 the divisor is 1.4 and 2 rad/s drops to about 0.069.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.05f, 0.05f}, Case{1.0f, 0.5f}, Case{5.0f, 20.0f}}) {
        SCOPED_TRACE(c.drag);
        auto* rb = Box({0, 0, 0});
        rb->SetDrag(c.drag);
        rb->SetAngularDrag(c.angularDrag);
        rb->SetVelocity({10, 0, 0});
        rb->SetAngularVelocity({0, 2, 0});
        Steps(10);
        EXPECT_NEAR(rb->Velocity().x, 10.0f / std::pow(1.0f + c.drag * kDt, 10.0f), 1e-3f);
        EXPECT_NEAR(rb->AngularVelocity().y, 2.0f / std::pow(1.0f + c.angularDrag * kDt, 10.0f), 1e-4f);
        // The next case puts its box in the same place, so this one must be gone at once or the
        // two would collide.
        Engine::Object::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirMeaning) {
    Physics::SetGravity(Vector3::Zero());
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of (4, 0, 0) on a 2 kg body
    };
    // Force and Impulse divide by the mass, Force and Acceleration multiply by the step. For 4 on
    // 2 kg that gives 0.04, 0.08, 2 and 4 m/s.
    for (Case c : {Case{ForceMode::Force, 4.0f / 2.0f * kDt}, Case{ForceMode::Acceleration, 4.0f * kDt},
                   Case{ForceMode::Impulse, 4.0f / 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* rb = Box({0, 0, 0}, "box", 2.0f);
        rb->AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f);  // forces last one step
        Engine::Object::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ForceAtAnOffsetPointSpinsAndPointVelocityFollows) {
    Physics::SetGravity(Vector3::Zero());
    auto* rb = Box({0, 0, 0});
    rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    // No step has run: an impulse changes the velocity at once.
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-5f);
    // (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), and a unit box of 1 kg has I = (1 + 1) / 12 = 1/6,
    // so the spin is -3 rad/s.
    EXPECT_NEAR(rb->AngularVelocity().y, -0.5f / (1.0f / 6.0f), 1e-3f);  // r x J over I of a unit box
    Vector3 pv = rb->GetPointVelocity({0.5f, 0, 0});
    // The point adds the spin's share to the linear velocity: -(-3) * 0.5 = 1.5, so 2.5 m/s in
    // all.
    EXPECT_NEAR(pv.z, 1.0f + 0.5f * 3.0f, 1e-3f);
}

TEST_F(RigidbodyTest, TeleportMovesTheBodyAndClearsInterpolation) {
    auto* rb = Box({0, 5, 0});
    rb->SetInterpolation(Engine::RigidbodyInterpolation::Interpolate);
    // A frame of 0.03 s is no multiple of the 0.02 s step, so frames can end between two steps and
    // the node's pose is really interpolated.
    Runner().SetFrameTime(0.03f);
    Runner().RunFrames(5);
    EXPECT_LT(rb->transform()->Position().y, 5.0f);
    rb->SetPosition({3, 20, 0});
    rb->SetVelocity(Vector3::Zero());
    Runner().RunFrames(1);
    // Interpolated between two poses after the teleport, never back towards the old place.
    EXPECT_NEAR(rb->transform()->Position().x, 3.0f, 1e-5f);
    // If the pose from before the teleport were still blended in, y would lie far below 20, since
    // the body came from under 5.
    EXPECT_GT(rb->transform()->Position().y, 19.9f);

    // Moving the node teleports the body too.
    rb->transform()->SetPosition({-2, 8, 0});
    Physics::Simulate(kDt);
    EXPECT_NEAR(rb->Position().x, -2.0f, 1e-5f);
    EXPECT_NEAR(rb->Position().y, 8.0f, 0.05f);
}

TEST_F(RigidbodyTest, InterpolatedNodeLiesBetweenTheLastTwoStepPoses) {
    Physics::SetGravity(Vector3::Zero());
    auto* rb = Box({0, 0, 0});
    rb->SetInterpolation(Engine::RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({1, 0, 0});
    Runner().SetFrameTime(0.03f);
    Runner().RunFrames(3);  // 0.09 s: four steps, the last ending at 0.08
    // The body reports its latest step pose while the node trails it. The 0.01 s left over is half
    // a step, so the node is at 0.06 + 0.5 * 0.02 = 0.07.
    EXPECT_NEAR(rb->Position().x, 0.08f, 1e-4f);
    EXPECT_NEAR(rb->transform()->Position().x, 0.07f, 1e-4f);  // halfway from the pose at 0.06
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsNodePushesADynamicBody) {
    Physics::SetGravity(Vector3::Zero());
    auto* pusher = GameObject::Create("pusher");
    pusher->AddComponent<Engine::BoxCollider>();
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    auto* box = Box({1.2f, 0, 0});
    for (int i = 0; i < 50; ++i) {
        // The pusher moves 0.04 m a step, or 2 m/s. The gap between the boxes is 1.2 - 1 = 0.2 m,
        // so they meet after about five steps.
        pusher->transform()->SetPosition({0.04f * static_cast<float>(i + 1), 0, 0});
        Physics::Simulate(kDt);
    }
    EXPECT_NEAR(pusher->transform()->Position().x, 2.0f, 1e-5f);  // the node stays where it was put
    // Unit boxes that touch are 1 apart between centres; 0.9 leaves room for a little overlap.
    EXPECT_GT(box->Position().x, 2.0f + 0.9f);
    // Being merely pushed out of an overlap would not give this speed; the body must take on
    // velocity from the pusher's motion.
    EXPECT_GT(box->Velocity().x, 1.0f);

    // MovePosition pushes the same way.
    kinematic->MovePosition({3.0f, 0, 0});
    Physics::Simulate(kDt);
    EXPECT_NEAR(pusher->transform()->Position().x, 3.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ZeroSleepThresholdKeepsTheBodyAwake) {
    Ground();
    // Both boxes start exactly on the ground, so they are at rest from the beginning and differ
    // only in their threshold.
    auto* sleeper = Box({-2, 0.5f, 0}, "sleeper");
    auto* awake = Box({2, 0.5f, 0}, "awake");
    awake->SetSleepThreshold(0);
    Steps(200);
    EXPECT_TRUE(sleeper->IsSleeping());
    EXPECT_FALSE(awake->IsSleeping());
}

TEST_F(RigidbodyTest, CompoundOfChildCollidersGivesMassCentreAndInertia) {
    auto* go = GameObject::Create("body");
    // The body exists before its colliders here, so each one added below has to join it and change
    // its mass properties.
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(4);
    for (float x : {-1.0f, 3.0f}) {
        auto* child = GameObject::Create("part");
        child->transform()->SetParent(go->transform());
        child->transform()->SetLocalPosition({x, 0, 0});
        child->AddComponent<Engine::BoxCollider>();
    }
    // Mass is shared out by volume, 10 units in all: x = (-1 + 3 + 8 * 0) / 10 = 0.2 and y = 8 * 2
    // / 10 = 1.6.
    auto* big = GameObject::Create("big");
    big->transform()->SetParent(go->transform());
    big->transform()->SetLocalPosition({0, 2, 0});
    big->transform()->SetLocalScale({2, 2, 2});  // eight unit volumes
    big->AddComponent<Engine::BoxCollider>();
    // Volumes 1, 1, 8 at x = -1, 3, 0 and y = 0, 0, 2.
    ExpectNear(rb->CenterOfMass(), {0.2f, 1.6f, 0}, 1e-4f);
    EXPECT_GT(rb->InertiaTensor().x, 0.0f);
    EXPECT_EQ(big->GetComponent<Engine::BoxCollider>()->AttachedRigidbody(), rb);

    // A nested body takes its own children.
    auto* inner = GameObject::Create("inner");
    inner->transform()->SetParent(go->transform());
    auto* innerCollider = inner->AddComponent<Engine::BoxCollider>();
    // The collider was there first and moves over to this nearer body, so the outer centre of mass
    // must come out as it was before.
    auto* innerBody = inner->AddComponent<Rigidbody>();
    EXPECT_EQ(innerCollider->AttachedRigidbody(), innerBody);
    ExpectNear(rb->CenterOfMass(), {0.2f, 1.6f, 0}, 1e-4f);
}

TEST_F(RigidbodyTest, EngineStepsTheWorldInEachFixedStep) {
    auto* rb = Box({0, 10, 0});
    Engine::Time::SetFixedDeltaTime(0.02f);
    // Each frame holds two fixed steps. One step too many or too few would change the velocity by
    // 0.196 m/s, far beyond the tolerance below.
    Runner().SetFrameTime(0.04f);
    Runner().RunFrames(10);  // 20 fixed steps, 0.4 s
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.4f, 1e-3f);
}

TEST_F(RigidbodyTest, CenterOfMassAnswersTheCustomCentreOutsideTheWorldToo) {
    enum class Out { NotYetEnabled, Disabled };
    for (Out out : {Out::NotYetEnabled, Out::Disabled}) {
        SCOPED_TRACE(out == Out::Disabled ? "disabled" : "not yet enabled");
        Engine::Application::ResetForTests();
        auto* go = GameObject::Create("body");
        // Deactivated before it has any components, so the body has not yet entered the world when
        // its centre is set.
        if (out == Out::NotYetEnabled) go->SetActive(false);
        // Puts the automatic centre at 0.4, clearly apart from the custom -0.3, so the checks can
        // tell which one is answered.
        go->AddComponent<Engine::BoxCollider>()->SetCenter({0, 0.4f, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        if (out == Out::Disabled) go->SetActive(false);
        rb->SetCenterOfMass({0, -0.3f, 0});
        ExpectNear(rb->CenterOfMass(), {0, -0.3f, 0}, 1e-5f);
        // The node sits unrotated at the origin, so world and local centre are equal.
        ExpectNear(rb->WorldCenterOfMass(), {0, -0.3f, 0}, 1e-5f);
        go->SetActive(true);
        ExpectNear(rb->CenterOfMass(), {0, -0.3f, 0}, 1e-5f);
        // Giving up the custom centre brings back the one computed from the collider.
        rb->ResetCenterOfMass();
        ExpectNear(rb->CenterOfMass(), {0, 0.4f, 0}, 1e-5f);
    }
}

TEST_F(RigidbodyTest, BodyIsRebuiltOnceWhenItGathersCollidersAndNotWhenItLeaves) {
    auto* go = GameObject::Create("car");
    for (int i = 0; i < 4; ++i) {
        auto* part = GameObject::Create("part");
        part->transform()->SetParent(go->transform());
        part->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
        part->AddComponent<Engine::BoxCollider>();
    }
    auto& world = Engine::PhysicsWorld::Get();
    // The counter keeps running, so only differences from a saved value mean anything.
    unsigned before = world.rebuilds;
    auto* rb = go->AddComponent<Rigidbody>();  // takes the four static colliders
    // The bound lies below the number of colliders: rebuilding once for each of the four would
    // fail.
    EXPECT_LE(world.rebuilds - before, 2u);
    // Four equal boxes at x = 0, 1, 2 and 3 average to 1.5.
    ExpectNear(rb->CenterOfMass(), {1.5f, 0, 0}, 1e-4f);

    before = world.rebuilds;
    // Leaving the world must cost no rebuild at all, while coming back may.
    rb->SetEnabled(false);
    EXPECT_EQ(world.rebuilds - before, 0u);
    rb->SetEnabled(true);
    EXPECT_LE(world.rebuilds - before, 2u);
    ExpectNear(rb->CenterOfMass(), {1.5f, 0, 0}, 1e-4f);
    Steps(5);
    EXPECT_LT(rb->Position().y, 0.0f);  // falls as one body
}

}  // namespace

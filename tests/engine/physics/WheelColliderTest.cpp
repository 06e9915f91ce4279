/*
 * Checks the wheel's suspension, spin, tyre grip and ground probe on two rigs: a four-wheel cart
 * and an upright two-wheel rig. Each fixture builds its rig from a body and child nodes with
 * wheels, and keeps the wheels in an array that the tests read after stepping. A rig usually needs
 * some steps to settle on its springs before torque or speed is applied. Expected values come from
 * simple formulas for spring load, disc inertia and friction, so a change to the rig's constants
 * moves them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/WheelCollider.h"

using Engine::GameObject;
using Engine::Mathf;
using Engine::Physics;
using Engine::Rigidbody;
using Engine::Vector3;
using Engine::WheelCollider;

namespace {

// Reads the wheel's rpm in each FixedUpdate, then sets the torque.
class Throttle : public Engine::Behaviour {
public:
    WheelCollider* wheel = nullptr;
    std::vector<float> seen;
    void FixedUpdate() override {
        // Reading comes before setting, so an entry shows the effect of the torque from earlier
        // steps only.
        seen.push_back(wheel->Rpm());
        wheel->SetMotorTorque(10.0f);
    }
};

class WheelColliderTest : public TestSupport::PhysicsTest {
protected:
    static constexpr float kMass = 100.0f;
    static constexpr float kRadius = 0.4f;
    static constexpr float kTravel = 0.3f;
    static constexpr float kSpring = 20000.0f;

    // A 100 kg box cart with four wheels mounted at its centre height, resting on the ground after settling.
    Rigidbody* Cart(const Vector3& position = {0, 0.6f, 0}) {
        auto* go = GameObject::Create("cart");
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 0.5f, 3.0f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(kMass);
        const Vector3 mounts[] = {{-0.8f, 0, 1.2f}, {0.8f, 0, 1.2f}, {-0.8f, 0, -1.2f}, {0.8f, 0, -1.2f}};
        for (int i = 0; i < 4; ++i) {
            auto* node = GameObject::Create("wheel");
            // With false the node keeps its local pose instead of its world pose; the mount
            // position is then set in the body's space.
            node->transform()->SetParent(go->transform(), false);
            node->transform()->SetLocalPosition(mounts[i]);
            auto* w = node->AddComponent<WheelCollider>();
            w->SetRadius(kRadius);
            w->SetSuspensionDistance(kTravel);
            // Spring rate, damper rate and target position. The target of 0.5 puts the spring's
            // neutral point at half the travel.
            w->SetSuspensionSpring({kSpring, 2000.0f, 0.5f});
            // A new cart overwrites these pointers, so the helpers act on the latest one.
            wheels[i] = w;
        }
        return rb;
    }
    // The brake defaults to zero, so a call with the torque alone also releases the brakes.
    void Motor(float torque, float brake = 0.0f) {
        for (auto* w : wheels) {
            w->SetMotorTorque(torque);
            w->SetBrakeTorque(brake);
        }
    }
    float Forward(Rigidbody* rb) const { return rb->Velocity().z; }
    // Turns per minute to metres per second: at 60 rpm a 0.4 m wheel covers its circumference,
    // 2.51 m, in one second.
    float RimSpeed(const WheelCollider* w) const { return w->Rpm() * 2.0f * Mathf::PI * w->Radius() / 60.0f; }

    // A flat static ground, top at y = 0, wide enough for a long run.
    void Field() {
        auto* go = GameObject::Create("field");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<Engine::BoxCollider>()->SetSize({400, 1, 400});
    }

    // Pointers belong to the cart's objects. After the cart is destroyed they must not be used
    // until Cart() fills them again.
    std::array<WheelCollider*, 4> wheels{};
};

TEST_F(WheelColliderTest, SuspensionRestsAtTheTargetPlusTheLoadOverTheSpring) {
    Ground();
    auto* rb = Cart();
    Steps(300);
    // Half the travel is 0.15, and a quarter of the weight, 245 N, adds 245 / 20000 = 0.012, so
    // the spring is in by 0.162 and the body rests at 0.7 - 0.162 = 0.538.
    float compression = 0.5f * kTravel + kMass * 9.81f / 4.0f / kSpring;
    float height = kTravel + kRadius - compression;
    EXPECT_NEAR(rb->Position().y, height, 0.002f);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 0.001f);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        Vector3 centre;
        Engine::Quaternion rotation;
        w->GetWorldPose(centre, rotation);
        // A wheel that stands on the ground has its centre one radius above it.
        EXPECT_NEAR(centre.y, kRadius, 0.002f);
    }
}

TEST_F(WheelColliderTest, SuspensionNeverPullsTheBodyDown) {
    Ground();
    auto* rb = Cart();
    Steps(100);
    rb->SetVelocity({0, 3, 0});  // the damper would pull 6000 N a wheel
    Steps(1);
    // Only gravity may slow the rise, by 0.196 m/s in one step, so the velocity stays at about
    // 2.804 or more. A damper free to pull would take off far more.
    EXPECT_GE(rb->Velocity().y, 3.0f - 9.81f * kDt - 1e-3f);
}

TEST_F(WheelColliderTest, ConstantTorqueReachesASteadySpeedWithTheRimAtTheGroundSpeed) {
    Field();
    // Starts near one end of the field, which reaches from -200 to 200, to leave room for more
    // than 25 s of driving.
    auto* rb = Cart({0, 0.6f, -150.0f});
    rb->SetDrag(0.2f);
    Steps(100);
    // Four wheels with 20 N m at 0.4 m push with 200 N, or 2 m/s² on 100 kg. Drag of 0.2 balances
    // that near 10 m/s.
    Motor(20.0f);
    Steps(1250);
    float before = Forward(rb);
    Steps(50);
    float speed = Forward(rb);
    EXPECT_GT(speed, 8.0f);
    // Hardly any change over one second shows that the speed has levelled off.
    EXPECT_NEAR(speed, before, 0.01f * speed);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        EXPECT_NEAR(RimSpeed(w), speed, 0.05f * speed);
    }
    EXPECT_LT(std::fabs(rb->Velocity().x), 0.02f * speed);  // heading straight on

    // Braking stops it with the wheels locking, never turning backwards.
    Motor(0.0f, 400.0f);
    // Starts at zero, so it ends up below zero only if some wheel turned backwards in some step.
    float lowest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        for (auto* w : wheels) lowest = std::min(lowest, w->Rpm());
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_NEAR(Forward(rb), 0.0f, 0.02f);
    for (auto* w : wheels) EXPECT_EQ(w->Rpm(), 0.0f);
}

TEST_F(WheelColliderTest, InTheAirTheWheelSpinsUpUnderTorque) {
    auto* rb = Cart({0, 50, 0});
    // Without gravity the cart stays up at 50 m, and no wheel reaches any ground.
    rb->SetUseGravity(false);
    Motor(10.0f);
    Steps(50);
    // The wheel is taken as a solid disc, half its mass times the radius squared.
    float inertia = 0.5f * wheels[0]->Mass() * kRadius * kRadius;
    // Angular acceleration over the 1 s simulated, turned from radians per second into rpm.
    float expected = 10.0f / inertia * 1.0f * 60.0f / (2.0f * Mathf::PI);
    for (auto* w : wheels) {
        EXPECT_FALSE(w->IsGrounded());
        EXPECT_NEAR(w->Rpm(), expected, 0.01f * expected);
    }
    EXPECT_NEAR(rb->Velocity().Magnitude(), 0.0f, 1e-4f);  // no ground, no drive
}

TEST_F(WheelColliderTest, TorqueSetInFixedUpdateActsInTheSameStep) {
    auto* rb = Cart({0, 50, 0});
    rb->SetUseGravity(false);
    auto* throttle = rb->gameObject()->AddComponent<Throttle>();
    throttle->wheel = wheels[0];
    // One frame is as long as one step, so the readings below are one step apart.
    Runner().SetFrameTime(kDt);
    Runner().RunFrames(4);
    ASSERT_GE(throttle->seen.size(), 3u);
    float perStep = 10.0f / (0.5f * wheels[0]->Mass() * kRadius * kRadius) * kDt * 60.0f / (2.0f * Mathf::PI);
    // The first reading comes before any torque was set. If torque acted a step late, the second
    // reading would be zero as well.
    EXPECT_EQ(throttle->seen[0], 0.0f);
    EXPECT_NEAR(throttle->seen[1], perStep, 1e-3f * perStep);
    EXPECT_NEAR(throttle->seen[2], 2.0f * perStep, 1e-3f * perStep);
}

TEST_F(WheelColliderTest, SubstepsKeepALightWheelSteady) {
    // A light wheel under a stiff tyre: one sub-step per world step makes its spin chatter.
    auto spread = [&](int substeps) {
        auto* ground = Ground();
        auto* rb = Cart();
        for (auto* w : wheels) w->SetMass(2.0f);
        // Both counts are the same, so the number of sub-steps does not depend on which side of
        // the speed threshold the cart is.
        wheels[0]->ConfigureVehicleSubsteps(1000.0f, substeps, substeps);
        rb->SetDrag(0.2f);
        Steps(100);
        Motor(20.0f);
        Steps(200);
        float worst = 0.0f;
        // Chatter can cross the right value at any moment, so the worst of 20 steps counts and not
        // a single sample.
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            for (auto* w : wheels) worst = std::max(worst, std::fabs(RimSpeed(w) - Forward(rb)));
        }
        // The lower bound of 0.01 keeps a cart that hardly moves from causing a division by zero.
        float relative = worst / std::max(Forward(rb), 0.01f);
        // The lambda runs twice in the same world, so rig and ground must go before the next run
        // builds its own.
        Engine::Object::DestroyImmediate(rb->gameObject());
        Engine::Object::DestroyImmediate(ground);
        return relative;
    };
    EXPECT_LT(spread(30), 0.05f);
    // The single sub-step has to fail the limit clearly, or the check above would pass without the
    // sub-steps doing anything.
    EXPECT_GT(spread(1), 0.2f);
}

TEST_F(WheelColliderTest, ProbeSkipsTriggersAndIgnoredLayers) {
    struct Case {
        const char* what;
        bool trigger;
        bool ignoreLayer;
    };
    // Each case turns on just one reason to skip the ground, so neither can hide a failure of the
    // other.
    const Case cases[] = {{"trigger ground", true, false}, {"ignored layer", false, true}};
    for (const auto& c : cases) {
        auto* ground = Ground();
        ground->SetLayer(9);
        ground->GetComponent<Engine::BoxCollider>()->SetIsTrigger(c.trigger);
        Physics::IgnoreLayerCollision(8, 9, c.ignoreLayer);
        // The mounts start at 0.6 and the wheels reach down 0.3 + 0.4 = 0.7, so a probe that did
        // not skip the ground would find it in the very first step.
        auto* rb = Cart();
        for (auto* w : wheels) w->gameObject()->SetLayer(8);
        Steps(1);
        for (auto* w : wheels) EXPECT_FALSE(w->IsGrounded()) << c.what;
        Engine::Object::DestroyImmediate(rb->gameObject());
        Engine::Object::DestroyImmediate(ground);
    }
}

TEST_F(WheelColliderTest, TheGroundBodyTakesTheReaction) {
    auto* platform = Box({0, 0, 0}, "platform", 1000.0f);
    // With gravity off, only the wheels can give the platform a downward speed.
    platform->SetUseGravity(false);
    platform->GetComponent<Engine::BoxCollider>()->SetSize({10, 0.2f, 10});
    // The platform is 0.2 thick, so its top is at y = 0, within reach of the cart's wheels.
    platform->transform()->SetPosition({0, -0.1f, 0});
    Cart();
    Steps(5);
    EXPECT_LT(platform->Velocity().y, -0.01f);  // pushed down by the wheels
}

// A 200 kg two-wheel rig like a motorcycle, held upright and straight (roll and yaw locked), its centre of
// mass moved forward by comForward.
class TwoWheelRigTest : public TestSupport::PhysicsTest {
protected:
    static constexpr float kRadius = 0.31f;
    static constexpr float kTravel = 0.15f;
    static constexpr float kHalfBase = 0.71f;

    Rigidbody* Rig(float comForward, const Vector3& position) {
        auto* go = GameObject::Create("rig");
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetCenter({0, 0.75f, 0});
        box->SetSize({0.35f, 0.5f, 1.6f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(200.0f);
        // The shift is added to the centre computed from the box, so its height stays the same.
        rb->SetCenterOfMass(rb->CenterOfMass() + Vector3{0, 0, comForward});
        // Pitch about x stays free, so the nose can dip under the shifted load.
        rb->SetConstraints(Engine::RigidbodyConstraints::FreezeRotationY | Engine::RigidbodyConstraints::FreezeRotationZ);
        for (int i = 0; i < 2; ++i) {
            auto* node = GameObject::Create("wheel");
            node->transform()->SetParent(go->transform(), false);
            // The mount is at 0.31 + 0.09 = 0.40. With the mass centred, each spring is in by
            // 0.075 + 981 / 40000 = 0.0995, so the node settles about 0.04 below the road's
            // surface.
            node->transform()->SetLocalPosition({0, kRadius + 0.6f * kTravel, i == 0 ? kHalfBase : -kHalfBase});
            auto* w = node->AddComponent<WheelCollider>();
            w->SetRadius(kRadius);
            w->SetSuspensionDistance(kTravel);
            w->SetSuspensionSpring({40000.0f, 4000.0f, 0.5f});
            wheels[i] = w;
        }
        return rb;
    }
    // A flat static road, top at y = 0, 400 m long.
    GameObject* Field() {
        auto* go = GameObject::Create("field");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 400});
        return go;
    }
    // Refilled by each call of Rig(); the pointers are dead once that rig is destroyed.
    std::array<WheelCollider*, 2> wheels{};
};

// The forward centre of mass pitches the rig nose down a little; at speed the suspension must still read only
// the approach to the ground as compression, not the forward motion along its tilted axis.
TEST_F(TwoWheelRigTest, AForwardCentreOfMassHoldsTheRideHeight) {
    for (float comForward : {0.0f, 0.15f}) {
        float rest = 0.0f;
        // Standing still must come first: it sets the rest height that the fast run is compared
        // with.
        for (float speed : {0.0f, 28.0f}) {
            auto* field = Field();
            // 600 steps at 28 m/s cover about 336 m, from -170 to 166, which stays on the road's
            // half length of 200.
            auto* rb = Rig(comForward, {0, 0.02f, -170.0f});
            rb->SetVelocity({0, 0, speed});
            Steps(100);
            float start = rb->Position().y;
            if (speed == 0.0f) rest = start;
            EXPECT_NEAR(start, rest, 0.01f) << comForward << " " << speed;
            float lowest = start;
            // Tracks the lowest point over ten seconds, so a slow sinking or a brief dip shows up
            // as well as a wrong final height.
            for (int i = 0; i < 500; ++i) {
                Steps(1);
                lowest = std::min(lowest, rb->Position().y);
            }
            EXPECT_GT(lowest, start - 0.02f) << comForward << " " << speed;
            EXPECT_NEAR(rb->Velocity().y, 0.0f, 0.01f) << comForward << " " << speed;
            for (auto* w : wheels) EXPECT_TRUE(w->IsGrounded());
            Engine::Object::DestroyImmediate(rb->gameObject());
            Engine::Object::DestroyImmediate(field);
        }
    }
}

// A sideways slide pulls with the sideways curve's force at that slip times the load, never so hard that the
// slide turns back within the step.
TEST_F(TwoWheelRigTest, ASidewaysSlipPullsWithTheCurvesForce) {
    struct Case {
        float slip;      // m/s
        float expected;  // the body's speed change in one step, m/s; < 0: must stop short of zero
    };
    const float weight = 200.0f * 9.81f;
    // Friction times weight times the step, over the mass. The mass cancels out, so a coefficient
    // of 1 would take off 9.81 * 0.02 = 0.196 m/s. The curve is read from a fresh wheel, as the
    // rig leaves it at its default.
    const Case cases[] = {{1.0f, WheelCollider().SidewaysFriction().Evaluate(1.0f) * weight * kDt / 200.0f},
                          {0.6f, WheelCollider().SidewaysFriction().Evaluate(0.6f) * weight * kDt / 200.0f},
                          {0.01f, -1.0f}};
    for (const auto& c : cases) {
        auto* field = Field();
        auto* rb = Rig(0.0f, {0, 0.02f, 0.0f});
        Steps(100);
        // Replaces whatever is left from settling, so the step starts from a purely sideways
        // slide.
        rb->SetVelocity({c.slip, 0, 0});
        rb->SetAngularVelocity(Vector3::Zero());
        Steps(1);
        float change = c.slip - rb->Velocity().x;
        if (c.expected > 0.0f) {
            EXPECT_NEAR(change, c.expected, 0.1f * c.expected) << c.slip;
        } else {
            // At 0.01 m/s the full friction of a coefficient of 1 would overshoot zero almost
            // twentyfold. The slide may stop but not turn round.
            EXPECT_GT(rb->Velocity().x, -1e-4f) << c.slip;
            // Some grip must remain: at least a fifth of the slip has to go in this one step.
            EXPECT_GT(change, 0.2f * c.slip) << c.slip;
        }
        Engine::Object::DestroyImmediate(rb->gameObject());
        Engine::Object::DestroyImmediate(field);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsTestSupport.h"

using Engine::CharacterJoint;
using Engine::ForceMode;
using Engine::Object;
using Engine::Physics;
using Engine::Quaternion;
using Engine::Rigidbody;
using Engine::Vector3;

namespace {

class CharacterJointTest : public TestSupport::PhysicsTest {
protected:
    // A kinematic upper part at (0, 5, 0) and a dynamic lower part hanging 1 below it, tied at (0, 4.5, 0).
    void Build() {
        upper = Box({0, 5, 0}, "upper");
        upper->SetIsKinematic(true);
        lower = Box({0, 4, 0}, "lower");
        joint = lower->gameObject()->AddComponent<CharacterJoint>();
        joint->SetAnchor({0, 0.5f, 0});
        joint->SetAxis({0, 1, 0});      // twist about the limb
        joint->SetSwingAxis({1, 0, 0});
        joint->SetLowTwistLimit({-20});
        joint->SetHighTwistLimit({30});
        joint->SetSwing1Limit({25});
        joint->SetSwing2Limit({25});
        joint->SetConnectedBody(upper);
    }
    Rigidbody* upper = nullptr;
    Rigidbody* lower = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(CharacterJointTest, HoldsTheTwoBodiesTogetherAtTheAnchor) {
    Build();
    lower->AddForce({3, 0, 2}, ForceMode::VelocityChange);
    Steps(150);
    Vector3 anchor = lower->transform()->TransformPoint({0, 0.5f, 0});
    EXPECT_LT((anchor - Vector3(0, 4.5f, 0)).Magnitude(), 0.02f);
    // Swing stays within the limits: the limb leans at most about 25 degrees.
    Vector3 limb = lower->Rotation() * Vector3::Up();
    EXPECT_LT(Vector3::Angle(limb, Vector3::Up()), 25.0f * std::sqrt(2.0f) + 3.0f);

    // The tied bodies do not collide with each other, though their boxes touch.
    EXPECT_NEAR(upper->Position().y, 5.0f, 1e-5f);
}

TEST_F(CharacterJointTest, TwistStaysWithinItsLowAndHighLimits) {
    struct Case {
        float spin;  // rad/s about the limb
        float lo, hi;
    };
    for (Case c : {Case{10.0f, 25.0f, 34.0f}, Case{-10.0f, -24.0f, -15.0f}}) {
        SCOPED_TRACE(c.spin);
        Engine::Application::ResetForTests();
        Physics::SetGravity(Vector3::Zero());
        Build();
        lower->SetAngularVelocity({0, c.spin, 0});
        Steps(60);
        float twist = Quaternion::Angle(lower->Rotation(), Quaternion::Identity());
        float sign = (lower->Rotation() * Vector3::Forward()).x >= 0 ? 1.0f : -1.0f;
        EXPECT_GE(sign * twist, c.lo);
        EXPECT_LE(sign * twist, c.hi);
    }
}

TEST_F(CharacterJointTest, LetsGoWhenTheConnectedBodyIsDestroyed) {
    Build();
    Steps(5);
    Object::DestroyImmediate(upper->gameObject());
    Steps(50);
    EXPECT_LT(lower->Position().y, 0.0f);  // falls free, not tied to the world
}

}  // namespace

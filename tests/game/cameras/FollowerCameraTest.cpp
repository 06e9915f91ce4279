/*
 * Tests the camera that rides behind a bike and, at the end, the freely steered one. The follower
 * takes its pose from a target point and adds a position offset, an angular offset and a shake,
 * while its field of view widens only during rendering. Its own speed eases towards the bike's,
 * and the gap between the two drives the pull-back. The tests set the curves and speeds, aim at a
 * point, step frames and compare the camera with values worked out by hand. Speeds on the bike are
 * in m/s, and those on the follower in km/h.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "game/cameras/FollowerCamera.h"
#include "game/cameras/FollowerCameraPoint.h"
#include "game/cameras/FreeCamera.h"
#include "support/EngineFixture.h"
#include "support/VectorAsserts.h"
#include "CameraTestSupport.h"

using namespace Engine;
using Game::Scripts::Cameras::CameraPointOverrides;
using Game::Scripts::Cameras::FollowerCamera;
using Game::Scripts::Cameras::FollowerCameraPoint;
using Game::Scripts::Cameras::FreeCamera;

namespace {

using TestSupport::ExpectNear;

// A bike at (10, 0, 20) turned 30 degrees, a camera point 1 up and 4 behind it, a 60-degree camera and a
// follower camera driving it; frames of 1/60 s.
class FollowerCameraTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(1.0f / 60.0f);
        Application::BuildScope scope;
        bike = GameObject::Create("Bike")->AddComponent<CameraTest::FakeBike>();
        bike->transform()->SetPositionAndRotation({10, 0, 20}, Quaternion::Euler(0, 30, 0));
        pointObject = GameObject::Create("Point");
        pointObject->transform()->SetParent(bike->transform(), false);
        pointObject->transform()->SetLocalPosition({0, 1, -4});
        auto* view = GameObject::Create("Camera");
        camera = view->AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);
        follower = view->AddComponent<FollowerCamera>();
        follower->SetCamera(camera);
    }

    // Aims the follower at the point without carrying offsets over.
    void AimAtPoint() { follower->SetTarget(pointObject->transform(), false); }

    CameraTest::FakeBike* bike = nullptr;
    GameObject* pointObject = nullptr;
    Camera* camera = nullptr;
    FollowerCamera* follower = nullptr;
};

TEST_F(FollowerCameraTest, TheFieldOfViewBoostHoldsOnlyWhileItsCameraRenders) {
    // A constant curve makes the boost independent of speed: 60 * (1 + 0.5) = 90 degrees.
    follower->m_fovOverSpeedCurve = AnimationCurve::Constant(0.0f, 100.0f, 0.5f);
    AimAtPoint();
    std::vector<float> rendered;
    std::vector<float> afterRender;
    Camera::onPreRender().Add([&](Camera* c) { rendered.push_back(c->FieldOfView()); });
    Camera::onPostRender().Add([&](Camera* c) { afterRender.push_back(c->FieldOfView()); });

    for (int frame = 0; frame < 4; ++frame) {
        Runner().Step();
        // Between frames the camera must be back at its own 60. A boost left in place would be
        // widened again on the next frame.
        EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
    }

    // Four equal values also show that the boost does not build up from frame to frame.
    EXPECT_EQ(rendered, std::vector<float>(4, 90.0f));
    EXPECT_EQ(afterRender, std::vector<float>(4, 60.0f));
}

TEST_F(FollowerCameraTest, ADisabledFollowerLeavesTheFieldOfViewAlone) {
    follower->m_fovOverSpeedCurve = AnimationCurve::Constant(0.0f, 100.0f, 0.5f);
    AimAtPoint();
    follower->SetEnabled(false);
    std::vector<float> rendered;
    Camera::onPreRender().Add([&](Camera* c) { rendered.push_back(c->FieldOfView()); });

    Runner().RunFrames(2);

    EXPECT_EQ(rendered, std::vector<float>(2, 60.0f));
}

TEST_F(FollowerCameraTest, AtConstantSpeedThePullBackEasesToNothingAndTheCameraSitsOnItsPoint) {
    bike->SetSpeed(20.0f);  // 72 km/h
    // 20 m/s * 3.6 = 72 km/h, so the camera starts at the bike's speed and there is no gap to pull
    // it back. Only the offset set below is left to ease away, over 180 frames or 3 seconds.
    follower->SetSpeed(72.0f);
    AimAtPoint();
    follower->SetPositionOffset({0, 2, -6});  // as a respawn leaves it

    Runner().RunFrames(180);

    ExpectNear(follower->positionOffset(), Vector3::Zero(), 1e-4f);
    ExpectNear(camera->transform()->Position(), pointObject->transform()->Position(), 1e-4f);
    EXPECT_NEAR(follower->speed(), 72.0f, 1e-3f);
}

TEST_F(FollowerCameraTest, ThePullBackIsTheDistanceCurveAtTheSpeedGapAlongTheTargetsForwardAxis) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float bikeSpeed;    // m/s
        float cameraSpeed;  // km/h
        float sign;
    };
    // The gap is the bike's speed minus the camera's. Accelerating starts at 72 - 0 = 72 km/h and
    // braking at 18 - 72 = -54, and the sign of the offset along z must match.
    const Case cases[] = {
        {"accelerating", AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 1.0f), 20.0f, 0.0f, 1.0f},
        {"braking", AnimationCurve::Linear(-100.0f, -1.0f, 100.0f, 1.0f), 5.0f, 72.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one follower, so the target, smoothing, speed and offset left by the
        // previous case are replaced before aiming again.
        follower->SetTarget(nullptr, false);
        follower->m_smoothingTime = 0.2f;
        follower->m_distanceOverSpeedCurve = c.curve;
        bike->SetSpeed(c.bikeSpeed);
        follower->SetSpeed(c.cameraSpeed);
        follower->SetPositionOffset(Vector3::Zero());
        AimAtPoint();

        Runner().RunFrames(30);

        const Vector3 offset = follower->positionOffset();
        EXPECT_GT(offset.z * c.sign, 0.0f);
        EXPECT_FLOAT_EQ(offset.x, 0.0f);
        EXPECT_FLOAT_EQ(offset.y, 0.0f);

        // Without position smoothing the offset is the curve at the gap the last render left.
        follower->m_smoothingTime = 1e-6f;
        // Read before the step, because the step moves the follower's speed on and with it the
        // gap.
        const float gap = c.bikeSpeed * 3.6f - follower->speed();
        // Keeps the comparison meaningful: once the gap has eased to almost nothing, nearly any
        // curve would give an offset near zero.
        ASSERT_GT(gap * c.sign, 1.0f);
        Runner().Step();
        // The curve gives a fraction of the full distance: a gap of 50 on the first curve yields
        // 0.5, and one of -50 on the second yields -0.5.
        EXPECT_NEAR(follower->positionOffset().z, c.curve.Evaluate(gap) * follower->m_distanceAtMaxSpeed, 1e-4f);
    }
}

TEST_F(FollowerCameraTest, TheSpeedShakeTiltsTheCameraToAFreshTargetEachArrivalScaledByTheCurveAtTheSpeed) {
    bike->SetSpeed(20.0f);
    follower->SetSpeed(72.0f);
    follower->m_shakeOverSpeedCurve = AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 10.0f);
    follower->m_shakeSpeed = 1000.0f;  // arrives within a frame, so every frame draws a target
    AimAtPoint();
    // The global generator and the local one get the same seed, so draws repeats the points the
    // follower picks. Another user of the global generator during these frames would put the two
    // out of step.
    Random::Global().InitState(1234);
    Random draws(1234);
    // The curve runs from 0 at 0 km/h to 10 at 100 km/h, so 72 km/h gives a scale of 7.2 degrees.
    const float scale = follower->m_shakeOverSpeedCurve.Evaluate(72.0f);
    Transform* point = pointObject->transform();

    // Starts at zero because the first frame shows no tilt yet; a target drawn in one frame is
    // seen in the next.
    Vector3 expected;  // what the next frame tilts to
    int flips = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        Runner().Step();
        const Quaternion tilted = Quaternion::Euler(point->Rotation().EulerAngles() + expected);
        EXPECT_LT(Quaternion::Angle(camera->transform()->Rotation(), tilted), 1e-2f);
        Vector2 p = draws.InsideUnitCircle();
        // The same rule as NextShakeTarget: the new unit draw is compared with the previous
        // target, which is already scaled, and mirrored when the dot product exceeds 0.25.
        if (p.x * expected.x + p.y * expected.y > 0.25f) {
            p = -p;
            ++flips;
        }
        expected = {p.x * scale, p.y * scale, 0.0f};
    }
    // Makes sure that the seed led through the mirrored branch at least once; otherwise the loop
    // would prove nothing about it.
    EXPECT_GT(flips, 0);
}

TEST_F(FollowerCameraTest, AShakeTargetIsRedrawnAtTheCentreAndMirroredWhenItLeansTowardsThePreviousOne) {
    struct Case {
        const char* name;
        Vector3 previous;
        std::vector<Vector2> draws;
        Vector3 expected;
    };
    // With a scale of 2, a draw of (0.3, 0.1) against (1, 0) has a dot product of 0.3, above 0.25,
    // and becomes (-0.6, -0.2). A product of exactly 0.25 is not mirrored. Against (2, 0), a draw
    // of (0.2, 0.1) gives 0.4, so the length of the previous target counts too. Its z takes no
    // part.
    const Case cases[] = {
        {"the centre is drawn again", Vector3::Zero(), {{0.0f, 0.0f}, {0.3f, 0.4f}}, {0.6f, 0.8f, 0.0f}},
        {"leaning past a quarter", {1.0f, 0.0f, 0.0f}, {{0.3f, 0.1f}}, {-0.6f, -0.2f, 0.0f}},
        {"leaning by a quarter", {1.0f, 0.0f, 0.0f}, {{0.25f, 0.5f}}, {0.5f, 1.0f, 0.0f}},
        {"the previous one scaled", {2.0f, 0.0f, 0.0f}, {{0.2f, 0.1f}}, {-0.4f, -0.2f, 0.0f}},
        {"the other side", {1.0f, 0.0f, 0.0f}, {{-0.5f, 0.2f}}, {-1.0f, 0.4f, 0.0f}},
        {"depth does not lean", {0.0f, 0.0f, 5.0f}, {{0.5f, 0.5f}}, {1.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t next = 0;
        // The scripted source hands out the listed draws in order, and at() throws if more are
        // asked for than the case lists.
        const Vector3 target = FollowerCamera::NextShakeTarget(c.previous, 2.0f, [&] { return c.draws.at(next++); });
        ExpectNear(target, c.expected, 1e-6f);
        // All draws must be used up, which shows that the centre point was really rejected and not
        // scaled to zero.
        EXPECT_EQ(next, c.draws.size());
    }
}

TEST_F(FollowerCameraTest, APointAppliesOnlyTheValuesItsOverridesName) {
    struct Case {
        const char* name;
        CameraPointOverrides overrides;
        float distance;
        bool x, y, z;
    };
    // A distance of 1.5 is the follower's own value, set below, and stays unless MaxDistance is
    // named. The -1 is what the point component holds by default, since the test does not set it.
    const Case cases[] = {
        {"yaw only", CameraPointOverrides::IgnoreYRotation, 1.5f, false, true, false},
        {"distance and pitch", CameraPointOverrides::MaxDistance | CameraPointOverrides::IgnoreXRotation, -1.0f, true,
         false, false},
        {"none", CameraPointOverrides::None, 1.5f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        follower->SetTarget(nullptr, false);
        follower->SetDistanceAtMaxSpeed(1.5f);
        follower->SetIgnoreXRotation(false);
        follower->SetIgnoreYRotation(false);
        follower->SetIgnoreZRotation(false);
        auto* point = GameObject::Create(std::string("Point ") + c.name);
        auto* settings = point->AddComponent<FollowerCameraPoint>();
        settings->m_overrides = c.overrides;
        // All three flags are raised on the point, so one that stays false on the follower can
        // only have been held back by the overrides.
        settings->m_ignoreXRotation = settings->m_ignoreYRotation = settings->m_ignoreZRotation = true;
        int activations = 0;
        settings->OnPointActivated.Add([&] { ++activations; });

        follower->SetTarget(point->transform(), false);

        EXPECT_FLOAT_EQ(follower->m_distanceAtMaxSpeed, c.distance);
        EXPECT_EQ(follower->m_ignoreXRotation, c.x);
        EXPECT_EQ(follower->m_ignoreYRotation, c.y);
        EXPECT_EQ(follower->m_ignoreZRotation, c.z);
        EXPECT_EQ(follower->point(), settings);
        // Aiming at a point activates it exactly once.
        EXPECT_EQ(activations, 1);
    }
}

TEST_F(FollowerCameraTest, AnIgnoredYawLeavesTheCameraFacingWorldForward) {
    auto* settings = pointObject->AddComponent<FollowerCameraPoint>();
    settings->m_overrides = CameraPointOverrides::IgnoreYRotation;
    // The point inherits the bike's 30 degrees of yaw; ignoring it turns the camera to 0 but
    // leaves its position on the point.
    settings->m_ignoreYRotation = true;
    AimAtPoint();

    Runner().Step();

    EXPECT_NEAR(camera->transform()->EulerAngles().y, 0.0f, 1e-3f);
    ExpectNear(camera->transform()->Position(), pointObject->transform()->Position(), 1e-4f);
}

TEST_F(FollowerCameraTest, ANewTargetTakesTheOffsetsSoTheCameraDoesNotJump) {
    AimAtPoint();
    Runner().Step();
    const Vector3 before = camera->transform()->Position();
    auto* higher = GameObject::Create("Higher");
    higher->transform()->SetParent(bike->transform(), false);
    // This point is 2 above the first one, so a camera sitting on the first needs an offset of (0,
    // -2, 0) in the new target's space to stay where it is.
    higher->transform()->SetLocalPosition({0, 3, -4});
    std::vector<Transform*> changed;
    follower->targetChanged.Add([&](Transform* t) { changed.push_back(t); });

    // The second argument is left out here, and its default carries the offsets over, unlike
    // AimAtPoint.
    follower->SetTarget(higher->transform());

    // Checked without a step in between: the offset is converted inside SetTarget itself.
    ExpectNear(higher->transform()->TransformPoint(follower->positionOffset()), before, 1e-4f);
    EXPECT_EQ(changed, std::vector<Transform*>{higher->transform()});
    EXPECT_EQ(follower->vehicle(), static_cast<Game::Scripts::Vehicles::IVehicle*>(bike));
}

TEST_F(FollowerCameraTest, ADestroyedVehicleComponentLeavesTheCameraWithoutAVehicle) {
    bike->SetSpeed(20.0f);
    AimAtPoint();
    Runner().Step();
    ASSERT_NE(follower->vehicle(), nullptr);
    const float speed = follower->speed();

    // Only the component goes; its object and the point below it remain, so the follower still has
    // a target but no vehicle to take a speed from.
    Object::DestroyImmediate(bike);
    Runner().Step();

    EXPECT_EQ(follower->vehicle(), nullptr);
    EXPECT_LT(follower->speed(), speed);  // easing towards 0 km/h
}

TEST_F(FollowerCameraTest, ANewTargetTakesTheCameraPoseWithoutAnOldTargetAndTheAngularOffsetAsADirection) {
    camera->transform()->SetPositionAndRotation({3, 4, 5}, Quaternion::Euler(10, 20, 0));
    // Taken before the follower is aimed and stepped, since it drives this same transform.
    const Vector3 euler = camera->transform()->EulerAngles();
    Transform* point = pointObject->transform();
    // Degrees between the camera and the target's rotation turned by the angular offset.
    auto offBy = [&](Transform* target, const Vector3& angular) {
        // The offset is added to the target's Euler angles. Comparing the resulting rotations by
        // angle avoids false differences between equal angles such as 0 and 360.
        const Quaternion expected = Quaternion::Euler(target->Rotation().EulerAngles() + angular);
        return Quaternion::Angle(camera->transform()->Rotation(), expected);
    };

    follower->SetTarget(point);

    ExpectNear(point->TransformPoint(follower->positionOffset()), {3, 4, 5}, 1e-4f);
    // The camera's Euler angles are treated as a direction vector and brought into the point's
    // space by its matrix. That is not a rotation difference, and the expected value has to repeat
    // the same arithmetic.
    const Vector3 angular = point->WorldToLocalMatrix().MultiplyVector(euler);
    Runner().Step();
    EXPECT_LT(offBy(point, angular), 1e-2f);

    auto* turned = GameObject::Create("Turned")->transform();
    turned->SetPositionAndRotation({0, 2, 0}, Quaternion::Euler(15, -60, 0));
    // The old target's space leads to world space and from there into the new target's, so the
    // offset keeps its world direction across the change.
    const Vector3 carried =
        turned->WorldToLocalMatrix().MultiplyVector(point->LocalToWorldMatrix().MultiplyVector(angular));
    follower->SetTarget(turned);
    Runner().Step();
    EXPECT_LT(offBy(turned, carried), 1e-2f);
}

// A free camera turned 90 degrees to the right.
class FreeCameraTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.1f);
        Application::BuildScope scope;
        auto* view = GameObject::Create("Camera");
        view->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        camera = view->AddComponent<Camera>();
        free = view->AddComponent<FreeCamera>();
        free->SetCamera(camera);
    }

    FreeCamera* free = nullptr;
    Camera* camera = nullptr;
};

TEST_F(FreeCameraTest, AfterAPauseTheMoveRampsFromNothingToFullSpeedOverTwoSecondsAlongItsOwnForward) {
    // Three seconds without input form the pause; the ramp must then start from nothing.
    Runner().RunFrames(30);
    free->SetPositionInput({0.0f, 1.0f});

    std::vector<float> steps;
    for (int frame = 0; frame < 25; ++frame) {
        // Turned 90 degrees to the right, the camera has world +X as its forward, so the travel
        // shows in x while y and z stay at 0.
        const float x = camera->transform()->Position().x;
        Runner().Step();
        steps.push_back(camera->transform()->Position().x - x);
    }

    // Full speed is 10 units per second, or 1 per frame. The first frame is 0.1 s into a 2 s ramp,
    // a share of 0.05, so it moves 0.05; the tenth moves half and the twentieth the whole unit.
    EXPECT_NEAR(steps[0], 10.0f * 0.1f * 0.05f, 1e-3f);
    EXPECT_NEAR(steps[9], 0.5f, 1e-3f);
    EXPECT_NEAR(steps[19], 1.0f, 1e-3f);
    EXPECT_NEAR(steps[24], 1.0f, 1e-3f);
    EXPECT_NEAR(camera->transform()->Position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(camera->transform()->Position().y, 0.0f, 1e-4f);
}

TEST_F(FreeCameraTest, RotationInputTurnsItAtTheAngleSpeedAndTheMoveFollowsTheTurn) {
    // The first component is pitch and the second yaw. Ten frames add 30 and 15 degrees, and the
    // yaw starts from 90, hence 105.
    free->SetRotationInput({2.0f, 1.0f});
    Runner().RunFrames(10);  // 3 degrees of pitch and 1.5 of yaw per frame

    EXPECT_LT(Quaternion::Angle(camera->transform()->LocalRotation(), Quaternion::Euler(30, 105, 0)), 1e-2f);

    // Input stays in force until it is replaced, so the turning has to be stopped before the
    // direction of the move is measured.
    free->SetRotationInput(Vector2::Zero());
    free->SetPositionInput({1.0f, 0.0f});
    const Vector3 before = camera->transform()->Position();
    Runner().Step();
    const Vector3 moved = camera->transform()->Position() - before;
    // Only the direction is compared, because the first step of the ramp is shorter than a full
    // one.
    ExpectNear(moved.Normalized(), camera->transform()->Right(), 1e-3f);
    EXPECT_GT(moved.Magnitude(), 0.0f);
}

}  // namespace

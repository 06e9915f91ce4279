#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/cameras/FollowerCamera.h"
#include "game/cameras/FollowerCameraPoint.h"
#include "game/cameras/FreeCamera.h"
#include "support/EngineFixture.h"
#include "CameraTestSupport.h"

using namespace Engine;
using Game::Scripts::Cameras::CameraPointOverrides;
using Game::Scripts::Cameras::FollowerCamera;
using Game::Scripts::Cameras::FollowerCameraPoint;
using Game::Scripts::Cameras::FreeCamera;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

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
    follower->m_fovOverSpeedCurve = AnimationCurve::Constant(0.0f, 100.0f, 0.5f);
    AimAtPoint();
    std::vector<float> rendered;
    std::vector<float> afterRender;
    Camera::onPreRender().Add([&](Camera* c) { rendered.push_back(c->FieldOfView()); });
    Camera::onPostRender().Add([&](Camera* c) { afterRender.push_back(c->FieldOfView()); });

    for (int frame = 0; frame < 4; ++frame) {
        Runner().Step();
        EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
    }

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
    follower->SetSpeed(72.0f);
    AimAtPoint();
    follower->SetPositionOffset({0, 2, -6});  // as a respawn leaves it

    Runner().RunFrames(180);

    ExpectNear(follower->positionOffset(), Vector3::Zero(), 1e-4f);
    ExpectNear(camera->transform()->Position(), pointObject->transform()->Position(), 1e-4f);
    EXPECT_NEAR(follower->speed(), 72.0f, 1e-3f);
}

TEST_F(FollowerCameraTest, AccelerationPullsTheCameraAlongTheTargetsForwardAxis) {
    bike->SetSpeed(20.0f);
    AimAtPoint();

    Runner().RunFrames(30);

    const Vector3 offset = follower->positionOffset();
    EXPECT_GT(offset.z, 0.0f);
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
    EXPECT_FLOAT_EQ(offset.y, 0.0f);
}

TEST_F(FollowerCameraTest, APointAppliesOnlyTheValuesItsOverridesName) {
    struct Case {
        const char* name;
        CameraPointOverrides overrides;
        float distance;
        bool x, y, z;
    };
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
        settings->m_ignoreXRotation = settings->m_ignoreYRotation = settings->m_ignoreZRotation = true;
        int activations = 0;
        settings->OnPointActivated.Add([&] { ++activations; });

        follower->SetTarget(point->transform(), false);

        EXPECT_FLOAT_EQ(follower->m_distanceAtMaxSpeed, c.distance);
        EXPECT_EQ(follower->m_ignoreXRotation, c.x);
        EXPECT_EQ(follower->m_ignoreYRotation, c.y);
        EXPECT_EQ(follower->m_ignoreZRotation, c.z);
        EXPECT_EQ(follower->point(), settings);
        EXPECT_EQ(activations, 1);
    }
}

TEST_F(FollowerCameraTest, AnIgnoredYawLeavesTheCameraFacingWorldForward) {
    auto* settings = pointObject->AddComponent<FollowerCameraPoint>();
    settings->m_overrides = CameraPointOverrides::IgnoreYRotation;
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
    higher->transform()->SetLocalPosition({0, 3, -4});
    std::vector<Transform*> changed;
    follower->targetChanged.Add([&](Transform* t) { changed.push_back(t); });

    follower->SetTarget(higher->transform());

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

    Object::DestroyImmediate(bike);
    Runner().Step();

    EXPECT_EQ(follower->vehicle(), nullptr);
    EXPECT_LT(follower->speed(), speed);  // easing towards 0 km/h
}

// A free camera that has been idle for 3 s; frames of 0.1 s.
class FreeCameraTest : public TestSupport::EngineTest {};

TEST_F(FreeCameraTest, AfterAPauseTheMoveRampsFromNothingToFullSpeedOverTwoSeconds) {
    Runner().SetFrameTime(0.1f);
    FreeCamera* free = nullptr;
    Camera* camera = nullptr;
    {
        Application::BuildScope scope;
        auto* view = GameObject::Create("Camera");
        camera = view->AddComponent<Camera>();
        free = view->AddComponent<FreeCamera>();
        free->SetCamera(camera);
    }
    Runner().RunFrames(30);
    free->SetPositionInput({0.0f, 1.0f});

    std::vector<float> steps;
    for (int frame = 0; frame < 25; ++frame) {
        const float z = camera->transform()->Position().z;
        Runner().Step();
        steps.push_back(camera->transform()->Position().z - z);
    }

    EXPECT_NEAR(steps[0], 10.0f * 0.1f * 0.05f, 1e-3f);
    EXPECT_NEAR(steps[9], 0.5f, 1e-3f);
    EXPECT_NEAR(steps[19], 1.0f, 1e-3f);
    EXPECT_NEAR(steps[24], 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->transform()->Position().x, 0.0f);
}

}  // namespace

/*
 * Checks where the camera goes when the rider crashes. Build wires a bike, a player, the race
 * camera and the ragdoll controller over one shared road, and Crash enters ragdoll mode with the
 * bike's velocity. The controller should then hand the view from the riding follower to the smooth
 * follow script, which aims at the death target. Each DeathLogic places that target differently,
 * and the expected positions follow from the crash at z = 50. Another crash takes effect only
 * after ExitRagdollMode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/spline/VertexPath.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/DeathPathFollower.h"
#include "game/cameras/FollowerCamera.h"
#include "game/cameras/RagdollCameraController.h"
#include "game/cameras/SmoothFollowScript.h"
#include "game/vehicles/PlayerController.h"
#include "support/EngineFixture.h"
#include "support/VectorAsserts.h"
#include "CameraTestSupport.h"

using namespace Engine;
using Game::Scripts::Cameras::CameraController;
using Game::Scripts::Cameras::DeathPathFollower;
using Game::Scripts::Cameras::FollowerCamera;
using Game::Scripts::Cameras::RagdollCameraController;
using Game::Scripts::Cameras::SmoothFollowScript;
using Game::Scripts::Vehicles::PlayerController;
using DeathLogic = DeathPathFollower::DeathLogic;

namespace {

using TestSupport::ExpectNear;

// A straight road along +Z from z = -100 to z = 300, a bike on it at z = 50, and the race camera with its
// follower (active) and crash behaviours; frames of 0.1 s.
class CrashCameraTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.1f);
        std::vector<Vector3> points;
        for (int z = -100; z <= 300; z += 10) points.push_back({0.0f, 0.0f, static_cast<float>(z)});
        // Kept in the fixture because the player, the death follower and the ragdoll controller
        // all hold its address, so it must outlive them.
        road = VertexPath(points, false);
    }

    void Build(DeathLogic logic) {
        Application::BuildScope scope;
        bike = GameObject::Create("Bike")->AddComponent<CameraTest::FakeBike>();
        bike->transform()->SetPosition({0, 0, 50});
        player = GameObject::Create("Player")->AddComponent<PlayerController>();
        player->m_path = &road;
        player->m_vehicle.SetTypedObject(bike);
        auto* view = GameObject::Create("Camera");
        view->SetTag("MainCamera");
        auto* camera = view->AddComponent<Camera>();
        riding = view->AddComponent<FollowerCamera>();
        riding->SetCamera(camera);
        follow = view->AddComponent<SmoothFollowScript>();
        // Starts disabled so that riding is the behaviour in charge until a crash hands over.
        follow->SetEnabled(false);
        controller = view->AddComponent<CameraController>();
        controller->m_defaultBehaviour = riding;
        follower = GameObject::Create("DeathTarget")->AddComponent<DeathPathFollower>();
        follower->_logic = logic;
        follower->m_path = &road;
        ragdoll = GameObject::Create("Ragdoll")->AddComponent<RagdollCameraController>();
        ragdoll->m_controller = controller;
        ragdoll->m_playerController = player;
        ragdoll->m_path = &road;
        ragdoll->_deathPathFollower = follower;
        ragdoll->m_smoothFollowScript = follow;
    }

    void Crash(float speed) {
        // The velocity follows the bike's own forward axis, so a bike turned by 180 degrees
        // crashes towards -Z.
        bike->worldVelocity = bike->transform()->Forward() * speed;
        ragdoll->EnterRagdollMode(bike->worldVelocity);
    }

    VertexPath road;
    CameraTest::FakeBike* bike = nullptr;
    PlayerController* player = nullptr;
    FollowerCamera* riding = nullptr;
    SmoothFollowScript* follow = nullptr;
    CameraController* controller = nullptr;
    DeathPathFollower* follower = nullptr;
    RagdollCameraController* ragdoll = nullptr;
};

TEST_F(CrashCameraTest, MoveForwardPutsTheTargetTwiceTheCrashSpeedAlongTheRidingDirection) {
    struct Case {
        const char* name;
        bool forward;
        float z;
        Vector3 facing;
    };
    // At 20 m/s the target lies 2 * 20 = 40 along the ride: 50 + 40 = 90 for a bike going up the
    // road and 50 - 40 = 10 for one going down it. Both ends lie well within the road.
    const Case cases[] = {
        {"along the road", true, 90.0f, Vector3::Forward()},
        {"the wrong way", false, 10.0f, Vector3::Back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::ResetForTests();
        Build(DeathLogic::MoveForward);
        bike->forward = c.forward;
        // The flag and the rotation must agree: the flag tells which way along the road the bike
        // rides, while Crash takes the velocity from the rotation.
        if (!c.forward) bike->transform()->SetRotation(Quaternion::Euler(0, 180, 0));

        Crash(20.0f);
        bike->transform()->SetPosition({0, 0, 70});  // the wreck slides on; the target keeps to the crash site
        Runner().RunFrames(5);

        EXPECT_EQ(controller->activeBehaviour(), follow);
        EXPECT_EQ(follow->target(), follower->transform());
        ExpectNear(follower->transform()->Position(), {0, 0, c.z}, 1e-3f);
        ExpectNear(follower->transform()->Forward(), c.facing, 1e-3f);
    }
}

TEST_F(CrashCameraTest, ASecondCrashBeforeTheRespawnSwitchesNothing) {
    Build(DeathLogic::MoveForward);
    Crash(20.0f);
    Runner().RunFrames(12);
    controller->SetCameraBehaviour(riding);  // as a camera reset would, but without leaving ragdoll mode

    // The bike is moved so that a crash wrongly accepted would show: the target would jump to 100
    // + 40 = 140 instead of staying at 90.
    bike->transform()->SetPosition({0, 0, 100});
    Crash(20.0f);
    Runner().RunFrames(12);

    EXPECT_EQ(controller->activeBehaviour(), riding);
    ExpectNear(follower->transform()->Position(), {0, 0, 90}, 1e-3f);

    // Leaving ragdoll mode arms the next crash, which now counts from z = 100 and puts the target
    // at 140.
    ragdoll->ExitRagdollMode();
    Crash(20.0f);
    Runner().RunFrames(2);

    EXPECT_EQ(controller->activeBehaviour(), follow);
    ExpectNear(follower->transform()->Position(), {0, 0, 140}, 1e-3f);
}

TEST_F(CrashCameraTest, StayAtPlaceKeepsTheTargetBehindAndAboveTheCrashSite) {
    Build(DeathLogic::StayAtPlace);
    follower->distance = 4.0f;
    follower->height = 2.0f;

    Crash(20.0f);
    // The wreck slides from z = 50 to z = 68, moved before each step, so a target that tracked it
    // would drift away from the crash site.
    for (int frame = 0; frame < 10; ++frame) {
        bike->transform()->SetPosition({0, 0, 50.0f + 2.0f * static_cast<float>(frame)});
        Runner().Step();
    }

    // Distance 4 behind z = 50 gives 46, and height 2 gives y = 2. The target looks at the crash
    // site, along (0, -2, 4) normalized, and not at the wreck.
    ExpectNear(follower->transform()->Position(), {0, 2, 46}, 1e-4f);
    const Vector3 toBike = (Vector3{0, 0, 50} - Vector3{0, 2, 46}).Normalized();
    ExpectNear(follower->transform()->Forward(), toBike, 1e-4f);
}

TEST_F(CrashCameraTest, FollowBikeTrailsTheBikeEveryFrame) {
    Build(DeathLogic::FollowBike);
    Crash(20.0f);
    // The sideways 1 shows that the target takes the bike's position itself, not the nearest point
    // of the road, whose x is 0.
    bike->transform()->SetPosition({1, 0, 60});
    Runner().Step();
    ExpectNear(follower->transform()->Position(), {1, 0, 60}, 1e-4f);
}

}  // namespace

/*
 * Checks that a bonus pick-up turns about the vertical axis to face the level's camera, plus a yaw
 * offset in degrees. The fixture links a camera to a level controller, and the rotators are never
 * handed the camera themselves, so they depend on that link. Each test places pick-ups, runs
 * frames and compares direction vectors rather than angles, which avoids trouble with equal
 * rotations written as different angles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/cameras/CameraController.h"
#include "game/levels/LevelController.h"
#include "game/levels/bonuses/BonusToCameraRotator.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Cameras::CameraController;
using Game::Scripts::Levels::BonusToCameraRotator;
using Game::Scripts::Levels::LevelController;

namespace {

class BonusToCameraRotatorTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::BuildScope scope;
        camera = GameObject::Create("Camera")->AddComponent<CameraController>();
        GameObject::Create("Level")->AddComponent<LevelController>()->m_cameraController = camera;
    }

    BonusToCameraRotator* Pickup(const Vector3& at, float yOffset) {
        Application::BuildScope scope;
        auto* rotator = GameObject::Create("Pickup")->AddComponent<BonusToCameraRotator>();
        rotator->_yOffset = yOffset;
        rotator->transform()->SetPosition(at);
        return rotator;
    }

    // Compares by distance, so a small rounding error in the rotation does not fail a check, and
    // prints the actual vector when it does.
    static void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
        EXPECT_LT(Vector3::Distance(actual, expected), 1e-4f) << what << ": (" << actual.x << ", " << actual.y << ", "
                                                             << actual.z << ")";
    }

    CameraController* camera = nullptr;
};

TEST_F(BonusToCameraRotatorTest, APickUpTurnsOnlyAboutTheVerticalToFaceTheCameraPlusItsOffset) {
    struct Case {
        const char* name;
        Vector3 at;
        float yOffset;
        Vector3 forward;  // the camera stands at (10, 5, 0), above every pick-up
    };
    // The last case has the camera straight behind, at yaw 180; adding 90 gives 270, whose forward
    // is (-1, 0, 0).
    const Case cases[] = {
        {"camera to the right", {0, 0, 0}, 0.0f, {1, 0, 0}},
        {"the default offset turns it away", {0, 0, 0}, -180.0f, {-1, 0, 0}},
        {"camera behind", {10, 1, 20}, 0.0f, {0, 0, -1}},
        {"a quarter turn", {10, 1, 20}, 90.0f, {-1, 0, 0}},
    };
    camera->transform()->SetPosition({10, 5, 0});
    std::vector<BonusToCameraRotator*> pickups;
    for (const Case& c : cases) pickups.push_back(Pickup(c.at, c.yOffset));
    Runner().Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        ExpectNear(pickups[i]->transform()->Forward(), cases[i].forward, cases[i].name);
        // The camera is higher than the pick-ups, so a rotator that aimed straight at it would
        // tilt. An unchanged up vector shows that the height difference is ignored.
        ExpectNear(pickups[i]->transform()->Up(), {0, 1, 0}, cases[i].name);
    }
    camera->transform()->SetPosition({0, 30, -10});  // it follows the camera every frame
    Runner().Step();
    ExpectNear(pickups[0]->transform()->Forward(), {0, 0, -1}, "after the camera moved");
    ExpectNear(pickups[0]->transform()->Up(), {0, 1, 0}, "after the camera moved");
}

TEST_F(BonusToCameraRotatorTest, WithoutACameraThePickUpKeepsItsRotation) {
    // The level controller still exists here; only the camera it was linked to is gone before the
    // pick-up is made.
    Object::DestroyImmediate(camera->gameObject());
    BonusToCameraRotator* pickup = Pickup({0, 0, 0}, 0.0f);
    pickup->transform()->SetEulerAngles({10, 20, 30});
    Vector3 forward = pickup->transform()->Forward();
    Runner().RunFrames(2);
    ExpectNear(pickup->transform()->Forward(), forward, "no camera");
}

}  // namespace

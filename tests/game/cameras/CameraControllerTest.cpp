/*
 * Checks how CameraController chooses its active behaviour and what that behaviour aims at. When
 * the transform given to SetTarget carries a CameraTargetSwitcher, the behaviour gets the
 * switcher's current point, and the controller remembers the switcher. Later calls to
 * SetCameraBehaviour and SwitchCamera rely on that memory, so most tests set the target first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/cameras/CameraBehaviour.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraTargetSwitcher.h"
#include "support/EngineFixture.h"
#include "CameraTestSupport.h"

using namespace Engine;
using Game::Scripts::Cameras::CameraBehaviour;
using Game::Scripts::Cameras::CameraController;
using Game::Scripts::Cameras::CameraTargetSwitcher;

namespace {

// Counting the calls lets a test tell a repeated SetTarget with the same transform from no call at
// all.
class CountingBehaviour : public CameraBehaviour {
public:
    int targetsSet = 0;
    void SetTarget(Transform* target) override {
        ++targetsSet;
        CameraBehaviour::SetTarget(target);
    }
};

// A controller with two behaviours (the first is the default) and a bike with three camera points.
class CameraControllerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The saved view 1 is where the switcher starts, which is why the tests expect
        // GetPoint(1). It is stored before the switcher wakes at the end of the scope.
        CameraTest::BootProgress()->GameSettings.CameraRaceView = 1;
        Application::BuildScope scope;
        auto* level = GameObject::Create("Cameras");
        first = level->AddComponent<CountingBehaviour>();
        second = level->AddComponent<CountingBehaviour>();
        // Starts disabled, so that the switching test can see the controller enable it.
        second->SetEnabled(false);
        controller = level->AddComponent<CameraController>();
        controller->m_defaultBehaviour = first;
        auto* bike = GameObject::Create("Bike");
        switcher = bike->AddComponent<CameraTargetSwitcher>();
        for (int i = 0; i < 3; ++i) {
            auto* point = GameObject::Create("Point");
            point->transform()->SetParent(bike->transform());
            switcher->m_cameraPoints.push_back(point->transform());
        }
    }

    CountingBehaviour* first = nullptr;
    CountingBehaviour* second = nullptr;
    CameraController* controller = nullptr;
    CameraTargetSwitcher* switcher = nullptr;
};

TEST_F(CameraControllerTest, TheDefaultBehaviourIsActiveOnWaking) {
    EXPECT_EQ(controller->activeBehaviour(), first);
    EXPECT_TRUE(first->Enabled());
}

TEST_F(CameraControllerTest, ABikeTransformBecomesTheSwitcherAndItsCurrentPointTheTarget) {
    controller->SetTarget(switcher->transform());
    EXPECT_EQ(controller->targetSwitcher(), switcher);
    EXPECT_EQ(first->target(), switcher->GetPoint(1));

    auto* other = GameObject::Create("Other")->transform();
    // A transform without a switcher is used as the target itself, and the switcher found earlier
    // is kept, not cleared.
    controller->SetTarget(other);
    EXPECT_EQ(first->target(), other);
    EXPECT_EQ(controller->targetSwitcher(), switcher);
}

TEST_F(CameraControllerTest, SwitchingBehavioursDisablesTheOldAndAimsTheNewAtTheCurrentPoint) {
    controller->SetTarget(switcher->transform());
    // The test gives `second` no target; the controller passes on the point where the remembered
    // switcher stands.
    controller->SetCameraBehaviour(second);
    EXPECT_FALSE(first->Enabled());
    EXPECT_TRUE(second->Enabled());
    EXPECT_EQ(second->target(), switcher->GetPoint(1));
}

TEST_F(CameraControllerTest, SettingTheActiveBehaviourAgainKeepsItAndItsTarget) {
    controller->SetTarget(switcher->transform());
    auto* elsewhere = GameObject::Create("Elsewhere")->transform();
    // Aimed without the controller's knowledge, so any new aiming by it would show in both the
    // count and the target.
    first->SetTarget(elsewhere);
    const int before = first->targetsSet;

    controller->SetCameraBehaviour(first);

    EXPECT_EQ(controller->activeBehaviour(), first);
    EXPECT_TRUE(first->Enabled());
    EXPECT_EQ(first->targetsSet, before);
    EXPECT_EQ(first->target(), elsewhere);
}

TEST_F(CameraControllerTest, NoBehaviourIsAnArgumentError) {
    EXPECT_THROW(controller->SetCameraBehaviour(nullptr), std::invalid_argument);
    // The null is refused before anything changes, so the old behaviour stays active.
    EXPECT_EQ(controller->activeBehaviour(), first);
}

TEST_F(CameraControllerTest, SwitchCameraAimsAtTheMovedPoint) {
    controller->SetTarget(switcher->transform());
    // The argument is a step, not an index: one step on from point 1 is point 2.
    controller->SwitchCamera(1);
    EXPECT_EQ(first->target(), switcher->GetPoint(2));
}

TEST_F(CameraControllerTest, SwitchCameraWithoutASwitcherLeavesTheBehaviourWithoutATarget) {
    auto* elsewhere = GameObject::Create("Elsewhere")->transform();
    controller->SetTarget(elsewhere);
    ASSERT_EQ(first->target(), elsewhere);
    ASSERT_EQ(controller->targetSwitcher(), nullptr);

    controller->SwitchCamera(1);

    // With no switcher remembered there is no point to aim at, and the old target is cleared, not
    // kept. The bike's own switcher was not handed to the controller, so its index stays at 1.
    EXPECT_EQ(first->target(), nullptr);
    EXPECT_EQ(switcher->currentPointIndex(), 1);
}

}  // namespace

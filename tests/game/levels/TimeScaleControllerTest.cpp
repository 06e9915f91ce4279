/*
 * Steps the engine in fixed frames and reads the global time scale back to pin down how the
 * controller moves it: toward the product of the timed entries, toward zero while frozen and
 * toward one when nothing holds it. Tests build one controller with Make(), add entries or freeze
 * it, then advance with Frames(), which returns the resulting scale. Pause state is static, so the
 * fixture resets it before and after a test.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/levels/TimeScaleController.h"
#include "support/EngineFixture.h"
#include "tavro/core/services/PauseManager.h"

using namespace Engine;
using Game::Scripts::Levels::TimeScaleController;

namespace {

// Frames of 1/16 s: with the default rate of 10 each step moves 0.625 of the way to its target.
class TimeScaleControllerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tavro::PauseManager::ResetForTests();
        Runner().SetFrameTime(1.0f / 16.0f);
    }
    void TearDown() override {
        Tavro::PauseManager::ResetForTests();
        EngineTest::TearDown();
    }
    TimeScaleController* Make() {
        controller = GameObject::Create("TimeScale")->AddComponent<TimeScaleController>();
        return controller;
    }
    float Frames(int n) {
        Runner().RunFrames(n);
        return Time::TimeScale();
    }
    TimeScaleController* controller = nullptr;
};

TEST_F(TimeScaleControllerTest, WithoutEntriesTheScaleEasesToOne) {
    Time::SetTimeScale(0.25f);
    Make();
    // One step from 0.25 covers 0.625 of the missing 0.75, giving 0.71875, so a new controller
    // eases on from the scale it finds.
    EXPECT_FLOAT_EQ(Frames(1), 0.25f + 0.75f * 0.625f);
    EXPECT_NEAR(Frames(40), 1.0f, 1e-5f);
}

TEST_F(TimeScaleControllerTest, AnEntryBelowTheFloorHoldsTheFloorForItsRealSecondsThenEasesBack) {
    Make()->MultiplyTimeScale(0.3f, 5.0f);
    // The step aims at 0.3 itself, giving 0.5625; the next would reach about 0.4 and is raised to
    // the floor of 0.5.
    EXPECT_FLOAT_EQ(Frames(1), 1.0f - 0.7f * 0.625f);
    EXPECT_EQ(Frames(1), 0.5f);
    EXPECT_EQ(Frames(77), 0.5f);  // 79 frames: 0.0625 s of the entry left
    // The 80th frame uses up the 5 s, and the same step already eases toward one.
    EXPECT_FLOAT_EQ(Frames(1), 0.5f + 0.5f * 0.625f);
    EXPECT_NEAR(Frames(40), 1.0f, 1e-5f);
}

TEST_F(TimeScaleControllerTest, EntriesStackByProductAboveTheFloor) {
    const std::pair<std::vector<float>, float> cases[] = {
        {{0.5f, 1.25f}, 0.625f},
        {{0.8f, 0.8f}, 0.64f},
        {{0.5f, 0.5f}, 0.5f},
        {{0.0f}, 0.5f},
    };
    for (const auto& [factors, expected] : cases) {
        SCOPED_TRACE(expected);
        Application::ResetForTests();
        runner.reset();
        Runner().SetFrameTime(1.0f / 16.0f);
        Make();
        for (float f : factors) controller->MultiplyTimeScale(f, 100.0f);
        EXPECT_NEAR(Frames(60), expected, 1e-5f);
    }
}

TEST_F(TimeScaleControllerTest, FreezingKeepsTheEntrysRemainingTime) {
    Make()->MultiplyTimeScale(0.5f, 1.0f);
    Frames(4);  // 0.75 s left
    controller->FreezeTime(true);
    EXPECT_TRUE(controller->IsTimeFrozen());
    EXPECT_LT(Frames(48), 1e-3f);
    controller->FreezeTime(false);
    // The floor does not hold during a freeze but applies from the first running step, so the
    // scale jumps to exactly 0.5 instead of easing there.
    EXPECT_EQ(Frames(1), 0.5f);
    EXPECT_EQ(Frames(10), 0.5f);
    EXPECT_GT(Frames(1), 0.5f);  // the entry ends 12 running frames after the freeze
}

TEST_F(TimeScaleControllerTest, ResetWhileFrozenAndSlowedEasesBackToOne) {
    Make()->MultiplyTimeScale(0.5f, 100.0f);
    Frames(20);
    controller->FreezeTime(true);
    const float frozen = Frames(20);
    ASSERT_LT(frozen, 1e-3f);
    controller->ResetTimeScale();
    EXPECT_FALSE(controller->IsTimeFrozen());
    EXPECT_FLOAT_EQ(Frames(1), frozen + (1.0f - frozen) * 0.625f);
    EXPECT_NEAR(Frames(40), 1.0f, 1e-5f);
}

TEST_F(TimeScaleControllerTest, ResumingFromAPauseRestoresTheLastAppliedScale) {
    Make()->MultiplyTimeScale(0.8f, 100.0f);
    const float last = Frames(3);
    // Still above the target of 0.8, so the last applied scale and the target can be told apart on
    // resume.
    ASSERT_GT(last, 0.8f);
    Tavro::PauseManager::SetPause(true);
    EXPECT_EQ(Frames(5), 0.0f);
    Tavro::PauseManager::SetPause(false);
    EXPECT_EQ(Time::TimeScale(), last);
}

TEST_F(TimeScaleControllerTest, DestroyingTheControllerWhileFrozenLeavesNormalSpeed) {
    Make()->FreezeTime(true);
    ASSERT_LT(Frames(30), 1e-3f);
    Object::DestroyImmediate(controller->gameObject());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(TimeScaleController::HasInstance());
}

TEST_F(TimeScaleControllerTest, TwoEntriesEndingInOneStepAreBothRemovedAndTheRestStillCounts) {
    Make()->MultiplyTimeScale(0.5f, 1.0f);
    controller->MultiplyTimeScale(0.8f, 1.0f);
    controller->MultiplyTimeScale(0.9f, 10.0f);
    // The product is 0.36, so the floor holds; once both 1 s entries end on frame 16, only 0.9 is
    // left as the target.
    EXPECT_EQ(Frames(15), 0.5f);
    EXPECT_FLOAT_EQ(Frames(1), 0.5f + 0.4f * 0.625f);
    EXPECT_FLOAT_EQ(Frames(1), 0.75f + 0.15f * 0.625f);
}

}  // namespace

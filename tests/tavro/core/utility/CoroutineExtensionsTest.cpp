/*
 * Tests the helpers that call back when a coroutine ends and that stop a running one. A small
 * counting routine serves as the target, started on the persistent host or on the active scene.
 * The counters then show whether the callback came, how often, and whether a stopped routine still
 * moves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"
#include "support/EngineFixture.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/CoroutineExtensions.h"

using Tavro::CoroutineHandler;
using Tavro::Utility::CoroutineExtensions;

namespace {

class CoroutineExtensionsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner();
        level = Enter("Level");
    }

    static Engine::Scene Enter(const std::string& name) {
        Engine::Scene scene = Engine::SceneManager::CreateScene(name);
        Engine::SceneManager::SetActiveScene(scene);
        return scene;
    }

    // Counts a tick before each wait. With n = 0 it never waits, so the handle is already finished
    // when Start returns.
    Engine::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            co_await Engine::NextFrame();
        }
    }

    Engine::Scene level;
    int ticks = 0;
    int completions = 0;
};

TEST_F(CoroutineExtensionsTest, OnCompleteCallsOnceAfterTheTargetHasFinished) {
    auto target = CoroutineHandler::Start(Frames(3));
    auto waiter = CoroutineExtensions::OnComplete(target, [this] { ++completions; }, false);
    EXPECT_TRUE(waiter.IsRunning());
    Runner().RunFrames(2);
    EXPECT_EQ(completions, 0);
    Runner().RunUntil([&] { return !target.IsRunning(); }, 10);
    // Spare frames give the waiter time to notice the end, and would also reveal a second
    // callback.
    Runner().RunFrames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(waiter.IsRunning());
}

TEST_F(CoroutineExtensionsTest, OnCompleteOfAFinishedRoutineCallsOnALaterFrame) {
    auto finished = CoroutineHandler::Start(Frames(0));
    ASSERT_FALSE(finished.IsRunning());
    CoroutineExtensions::OnComplete(finished, [this] { ++completions; }, true);
    // Even for a finished target the callback is not made inside OnComplete, so callers can rely
    // on it coming later.
    EXPECT_EQ(completions, 0);
    Runner().RunFrames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(CoroutineExtensionsTest, ASceneBoundCompletionEndsWithItsSceneAPersistentOneDoesNot) {
    auto target = CoroutineHandler::Start(Frames(5));
    // The flag true ties the waiter to the active scene. The two callbacks add 1 and 10, so the
    // sum tells them apart: 10 means the persistent one alone, 11 would mean both.
    CoroutineExtensions::OnComplete(target, [this] { ++completions; }, true);
    CoroutineExtensions::OnComplete(target, [this] { completions += 10; }, false);
    Runner().RunFrames(1);
    // The level goes after one of the target's five frames, while both waiters are still waiting.
    Enter("Next");
    ASSERT_TRUE(Engine::SceneManager::UnloadSceneAsync(level));
    Runner().RunFrames(10);
    EXPECT_EQ(completions, 10);
}

TEST_F(CoroutineExtensionsTest, KillStopsARoutineOnEitherHost) {
    // A hundred frames is far more than the test runs, so an ended routine can be due to Kill
    // alone.
    auto persistent = CoroutineHandler::Start(Frames(100));
    auto onScene = CoroutineHandler::StartOnScene(Frames(100));
    Runner().RunFrames(1);
    CoroutineExtensions::Kill(persistent);
    CoroutineExtensions::Kill(onScene);
    CoroutineExtensions::Kill(Engine::RoutineHandle());  // nothing to stop
    // Both routines share this counter, so an unchanged value shows that neither moved on.
    const int before = ticks;
    Runner().RunFrames(3);
    EXPECT_FALSE(persistent.IsRunning());
    EXPECT_FALSE(onScene.IsRunning());
    EXPECT_EQ(ticks, before);
}

}  // namespace

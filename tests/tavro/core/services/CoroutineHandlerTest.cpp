/*
 * Checks where CoroutineHandler runs routines and when they end. Start places a routine on the
 * service container, where it outlives scenes; StartOnScene uses a host object in the active
 * scene; a wait with a callback goes to the scene host by default. Ticker routines write to the
 * shared ticks list, so counts show which of them still ran, while the wait tests count callbacks.
 * The frame time of 0.25 s is what the expected frame counts are worked out from.
 */
#include "tavro/core/services/CoroutineHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tavro/core/services/ServiceContainer.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Engine::LogLevel;
using Engine::Routine;
using Tavro::CoroutineHandler;

class CoroutineHandlerTest : public TavroTests::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Runner().SetFrameTime(0.25f);
    }

    // The name is taken by value because the coroutine lives on after the call returns; a
    // reference to a temporary string would dangle at the first resume. The tick is recorded
    // before the first co_await, so merely starting the routine already counts one.
    Routine Ticker(std::string name) {
        for (;;) {
            ticks.push_back(name);
            co_await Engine::NextFrame{};
        }
    }
    size_t Count(const std::string& name) const { return static_cast<size_t>(std::count(ticks.begin(), ticks.end(), name)); }

    std::vector<std::string> ticks;
};

TEST_F(CoroutineHandlerTest, PersistentRoutinesSurviveTheSceneAndSceneRoutinesEndWithIt) {
    auto& runner = Runner();
    Engine::Scene level = EnterScene("Level");
    auto persistent = CoroutineHandler::Start(Ticker("persistent"));
    auto onScene = CoroutineHandler::StartOnScene(Ticker("scene"));
    ASSERT_NE(CoroutineHandler::Instance(), nullptr);
    EXPECT_EQ(CoroutineHandler::Instance()->gameObject(), Tavro::ServiceContainer::Container());
    ASSERT_NE(CoroutineHandler::SceneHost(), nullptr);
    EXPECT_EQ(CoroutineHandler::SceneHost()->gameObject()->Name(), "CoroutineOnScene");
    EXPECT_EQ(CoroutineHandler::SceneHost()->gameObject()->scene(), level);
    runner.RunFrames(2);
    // One tick comes from the start itself and one from each of the two frames, which makes 3.
    EXPECT_EQ(Count("persistent"), 3u);
    EXPECT_EQ(Count("scene"), 3u);

    Engine::Scene next = EnterScene("Next");
    ASSERT_TRUE(Engine::SceneManager::UnloadSceneAsync(level));
    runner.RunFrames(2);
    EXPECT_TRUE(persistent.IsRunning());
    EXPECT_FALSE(onScene.IsRunning());
    // Still 3: the scene routine did not tick again after its scene was unloaded.
    EXPECT_EQ(Count("scene"), 3u);
    EXPECT_EQ(CoroutineHandler::SceneHost(), nullptr);

    // The old scene host went away with "Level", so this call has to make a new one, and it must
    // belong to the scene that is active now.
    CoroutineHandler::StartOnScene(Ticker("next scene"));
    EXPECT_EQ(CoroutineHandler::SceneHost()->gameObject()->scene(), next);
}

TEST_F(CoroutineHandlerTest, StopEndsARoutineOnEitherHostAndStopAllOnSceneLeavesThePersistentOnes) {
    auto& runner = Runner();
    auto a = CoroutineHandler::Start(Ticker("a"));
    auto b = CoroutineHandler::StartOnScene(Ticker("b"));
    auto c = CoroutineHandler::StartOnScene(Ticker("c"));
    // An empty handle has to be accepted without effect.
    CoroutineHandler::Stop(Engine::RoutineHandle());
    CoroutineHandler::Stop(b);
    // No frame has run since Stop, so the handle must report the end at once.
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(c.IsRunning());
    CoroutineHandler::Stop(a);
    EXPECT_FALSE(a.IsRunning());
    // Started on the persistent host just before the scene is cleared, so that c ending and d
    // going on tells the two hosts apart.
    auto d = CoroutineHandler::Start(Ticker("d"));
    CoroutineHandler::StopAllOnScene();
    runner.RunFrames(1);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(d.IsRunning());
}

TEST_F(CoroutineHandlerTest, AWaitCallsBackAfterItsInstructionAndIsBoundToTheSceneByDefault) {
    auto& runner = Runner();
    int calls = 0;
    auto handle = CoroutineHandler::Start(Engine::WaitSeconds(1.0), [&] { ++calls; });
    EXPECT_EQ(CoroutineHandler::Instance(), nullptr);
    ASSERT_NE(CoroutineHandler::SceneHost(), nullptr);
    // A wait of 1 s takes four frames of 0.25 s: nothing after three, the callback on the fourth.
    runner.RunFrames(3);
    EXPECT_EQ(calls, 0);
    runner.RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineHandlerTest, ARepeatingWaitRunsAFreshRoutineEachTimeAndSurvivesAFailingCallback) {
    auto& runner = Runner();
    int made = 0;
    int calls = 0;
    // A finished coroutine cannot be resumed, so a repeating wait is given a function that makes a
    // new one for each round.
    auto twoFrames = [&]() -> Routine {
        ++made;
        co_await Engine::NextFrame{};
        co_await Engine::NextFrame{};
    };
    auto handle = CoroutineHandler::Start(std::function<Routine()>(twoFrames), [&] {
        if (++calls == 1) throw std::runtime_error("first call broke");
    }, false, true);
    runner.RunFrames(6);
    EXPECT_EQ(calls, 3);
    // Six frames hold three rounds of two frames. After the third callback the next routine is
    // already made, which gives 4. The exception from the first callback is logged and does not
    // end the repetition.
    EXPECT_EQ(made, 4);
    EXPECT_TRUE(handle.IsRunning());
    auto failures = Log().Entries(LogLevel::Exception);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message, "CoroutineHandler runtime_error - first call broke");
}

TEST_F(CoroutineHandlerTest, ARealtimeWaitIgnoresTheTimeScaleAndRestartsOnEveryRepeat) {
    auto& runner = Runner();
    Engine::Time::SetTimeScale(0.0f);
    std::vector<int> callFrames;
    CoroutineHandler::Start(CoroutineHandler::Wait(0.5f, [&] { callFrames.push_back(Engine::Time::FrameCount()); },
                                                   true, true));
    // Same length and also repeating, but on game time. With the time scale at zero it must never
    // fire, so a -1 in the list would give it away.
    CoroutineHandler::Start(CoroutineHandler::Wait(0.5f, [&] { callFrames.push_back(-1); }, true, false));
    runner.RunFrames(6);
    // Half a second is two frames of 0.25 s, and each repeat counts from its own start, hence
    // frames 2, 4 and 6.
    EXPECT_EQ(callFrames, (std::vector<int>{2, 4, 6}));

    CoroutineHandler::WaitRealtime wait(1.0f);
    EXPECT_TRUE(wait.KeepWaiting());
    // Four frames make up the full second; Reset then starts the count again from the current
    // moment.
    runner.RunFrames(4);
    EXPECT_FALSE(wait.KeepWaiting());
    wait.Reset();
    EXPECT_TRUE(wait.KeepWaiting());
}

TEST_F(CoroutineHandlerTest, AWaitMadeAheadStartsOnlyWhenStarted) {
    auto& runner = Runner();
    int calls = 0;
    CoroutineHandler::Wait wait = CoroutineHandler::InstructionCallback(Engine::FixedStep{}, [&] { ++calls; }, false);
    // These frames pass while the wait exists but has not been handed to Start, so its callback
    // must not run.
    runner.RunFrames(2);
    EXPECT_EQ(calls, 0);
    CoroutineHandler::Start(std::move(wait));
    runner.RunFrames(1);
    EXPECT_EQ(calls, 1);
    runner.RunFrames(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace

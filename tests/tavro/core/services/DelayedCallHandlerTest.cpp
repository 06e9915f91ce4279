/*
 * Checks one-shot and repeating calls made after a delay. Invoke and InvokeRepeating are tied to
 * the active scene and to game time unless their flags say otherwise, while DelayedCall counts
 * real time, DelayedCallScaled counts game time, and both outlive the scene. A delay that fits
 * into one frame goes through the NextFrameCall queue while game time runs; longer ones return a
 * handle that can be stopped. The tests advance the runner and read counters that the callbacks
 * increment.
 */
#include "tavro/core/services/DelayedCallHandler.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Tavro::DelayedCallHandler;

// Frames of 0.25 s, short enough that game time is never clamped.
class DelayedCallHandlerTest : public TavroTests::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Runner().SetFrameTime(0.25f);
    }
    Engine::Action<> Count(int& counter) {
        // The action keeps a reference, so the counter has to exist for as long as the call may
        // still run.
        return [&counter] { ++counter; };
    }
};

TEST_F(DelayedCallHandlerTest, AShortDelayGoesThroughTheQueueWhileGameTimeRunsAndWaitsWhileItIsPaused) {
    auto& runner = Runner();
    runner.RunFrames(1);
    int scaled = 0, real = 0;
    // Both delays, 0 and 0.1 s, are shorter than a 0.25 s frame, so they are queued. No routine
    // stands behind a queued call, which is why the returned handle is empty.
    EXPECT_FALSE(DelayedCallHandler::Invoke(this, Count(scaled), 0.0f));
    EXPECT_FALSE(DelayedCallHandler::Invoke(this, Count(real), 0.1f, true));
    EXPECT_TRUE(Tavro::NextFrameCall::IsPending());
    runner.RunFrames(1);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);

    Engine::Time::SetTimeScale(0.0f);
    // A frame is run at scale zero first, so that the call below is made when game time is already
    // standing still.
    runner.RunFrames(1);
    int paused = 0;
    auto handle = DelayedCallHandler::Invoke(this, Count(paused), 0.0f);
    // While paused the call gets a routine of its own and a live handle instead of a place in the
    // queue. A zero delay still lets it run on the next frame.
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_FALSE(Tavro::NextFrameCall::IsPending());
    runner.RunFrames(1);
    EXPECT_EQ(paused, 1);
}

TEST_F(DelayedCallHandlerTest, GameTimeCallsHoldAtTimeScaleZeroWhileRealTimeCallsRun) {
    auto& runner = Runner();
    int scaled = 0, real = 0;
    DelayedCallHandler::DelayedCallScaled(Count(scaled), 1.0f);
    DelayedCallHandler::DelayedCall(Count(real), 1.0f);
    Engine::Time::SetTimeScale(0.0f);
    runner.RunSeconds(2.0);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Engine::Time::SetTimeScale(1.0f);
    // None of the 1 s game-time delay was used up during the pause: 0.75 s is not enough, and the
    // next 0.25 s completes it.
    runner.RunSeconds(0.75);
    EXPECT_EQ(scaled, 0);
    runner.RunSeconds(0.25);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(DelayedCallHandlerTest, RepeatingCallsKeepTheirPeriodAndScaledOnesStopWhileGameTimeIsPaused) {
    auto& runner = Runner();
    int scaled = 0, real = 0;
    DelayedCallHandler::InvokeRepeating(this, Count(scaled), 2.0f);
    DelayedCallHandler::InvokeRepeating(this, Count(real), 2.0f, true);
    runner.RunSeconds(1.75);
    EXPECT_EQ(scaled, 0);
    runner.RunSeconds(0.25);
    EXPECT_EQ(scaled, 1);
    runner.RunSeconds(2.0);
    EXPECT_EQ(scaled, 2);
    EXPECT_EQ(real, 2);
    Engine::Time::SetTimeScale(0.0f);
    // Two more periods of 2 s pass in real time only, so the real count goes from 2 to 4 while the
    // scaled one holds at 2. After the pause both gain two again, ending at 6 and 4.
    runner.RunSeconds(4.0);
    EXPECT_EQ(scaled, 2);
    EXPECT_EQ(real, 4);
    Engine::Time::SetTimeScale(1.0f);
    runner.RunSeconds(4.0);
    EXPECT_EQ(scaled, 4);
    EXPECT_EQ(real, 6);
}

TEST_F(DelayedCallHandlerTest, SceneBoundCallsNeverRunAfterTheirSceneUnloadsAndUndestroyableOnesDo) {
    auto& runner = Runner();
    Engine::Scene level = EnterScene("Level");
    int bound = 0, boundRepeating = 0, kept = 0, keptScaled = 0, keptReal = 0;
    DelayedCallHandler::Invoke(this, Count(bound), 1.0f);
    DelayedCallHandler::InvokeRepeating(this, Count(boundRepeating), 0.5f, true);
    // The last flag is the only difference from the first call above, and it alone lets this one
    // outlive the scene.
    DelayedCallHandler::Invoke(this, Count(kept), 1.0f, false, true);
    DelayedCallHandler::DelayedCallScaled(Count(keptScaled), 1.0f);
    DelayedCallHandler::DelayedCall(Count(keptReal), 1.0f);
    // Half a second is one period of the repeating call, so it has run once before the unload and
    // must stay at one. The calls of 1 s are all still pending at this point.
    runner.RunSeconds(0.5);
    EXPECT_EQ(boundRepeating, 1);
    EnterScene("Next");
    ASSERT_TRUE(Engine::SceneManager::UnloadSceneAsync(level));
    runner.RunSeconds(2.0);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(boundRepeating, 1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(keptScaled, 1);
    EXPECT_EQ(keptReal, 1);
}

TEST_F(DelayedCallHandlerTest, AStoppedCallNeverRuns) {
    auto& runner = Runner();
    int calls = 0;
    auto once = DelayedCallHandler::DelayedCall(Count(calls), 0.5f);
    auto repeating = DelayedCallHandler::InvokeRepeating(this, Count(calls), 0.5f);
    DelayedCallHandler::StopDelayedCall(once);
    DelayedCallHandler::StopDelayedCall(repeating);
    DelayedCallHandler::StopDelayedCall(Engine::RoutineHandle());
    // Long enough for the single call and for four rounds of the repeating one, had they not been
    // stopped.
    runner.RunSeconds(2.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayedCallHandlerTest, MissingCallbacksAndPeriodsOfZeroOrLessAreRefused) {
    Runner();
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        // Returning a text instead of throwing lets a call that was wrongly accepted show up as a
        // failed comparison.
        return std::string("no exception");
    };
    int calls = 0;
    EXPECT_EQ(message([&] { DelayedCallHandler::Invoke(this, {}, 1.0f); }), "Value cannot be null. (Parameter 'callback')");
    EXPECT_EQ(message([&] { DelayedCallHandler::DelayedCall({}, 1.0f); }), "Value cannot be null. (Parameter 'callback')");
    EXPECT_EQ(message([&] { DelayedCallHandler::InvokeRepeating(this, {}, 1.0f); }),
              "Value cannot be null. (Parameter 'callback')");
    // NaN is listed because a plain test for zero or less is false for it, so the check must be
    // written in a way that refuses it too.
    for (float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(message([&] { DelayedCallHandler::InvokeRepeating(this, Count(calls), rate); }),
                  "cannot be zero (Parameter 'repeat_rate')");
    // Refusal has to come before any host is made, so neither of them exists afterwards.
    EXPECT_EQ(Tavro::CoroutineHandler::Instance(), nullptr);
    EXPECT_EQ(Tavro::CoroutineHandler::SceneHost(), nullptr);
}

}  // namespace

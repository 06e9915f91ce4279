/*
 * Checks that a Stopwatch follows the engine's unscaled time. Time passes when the runner runs
 * frames of a set length, so the expected readings are exact sums and the tests never wait on a
 * real clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Stopwatch.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using StopwatchTest = TestSupport::EngineTest;

TEST_F(StopwatchTest, MeasuresTheEnginesRealTime) {
    auto& runner = Runner();
    // 0.25 is exact in binary, so adding frames up brings no rounding error: three frames give
    // 0.75 s.
    runner.SetFrameTime(0.25f);
    Stopwatch w;
    EXPECT_FALSE(w.IsRunning());
    // Frames that run before Start do not count.
    runner.RunFrames(2);
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 0.0);

    w.Start();
    runner.RunFrames(3);
    EXPECT_TRUE(w.IsRunning());
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 0.75);
    EXPECT_EQ(w.ElapsedMilliseconds(), 750);
    w.Start();  // already running: no restart
    runner.RunFrames(1);
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 1.0);

    w.Stop();
    runner.RunFrames(4);
    EXPECT_FALSE(w.IsRunning());
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 1.0);
    w.Start();  // goes on from where it stopped
    runner.RunFrames(1);
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 1.25);

    // Sets the time to 0 and keeps running, whereas Reset below also stops the watch.
    w.Restart();
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 0.0);
    runner.RunFrames(1);
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 0.25);
    w.Reset();
    EXPECT_FALSE(w.IsRunning());
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 0.0);

    Stopwatch started = Stopwatch::StartNew();
    // One frame of 1.5 ms reads as 1 whole millisecond.
    runner.SetFrameTime(0.0015f);
    runner.RunFrames(1);
    EXPECT_TRUE(started.IsRunning());
    EXPECT_EQ(started.ElapsedMilliseconds(), 1);  // whole milliseconds, rounded down
}

TEST_F(StopwatchTest, TheTimeScaleDoesNotReachIt) {
    auto& runner = Runner();
    runner.SetFrameTime(0.5f);
    // Scaled time stands still, yet two frames of 0.5 s still measure 1 s.
    Time::SetTimeScale(0.0f);
    Stopwatch w = Stopwatch::StartNew();
    runner.RunFrames(2);
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 1.0);
}

}  // namespace

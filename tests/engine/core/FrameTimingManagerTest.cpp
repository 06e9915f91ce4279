/*
 * Checks that frame timings become readable through a capture, and then come back newest first.
 * The tests script the length of a frame from its number, so a measured time tells which frame it
 * belongs to. One test captures between frames, the other from a routine inside the running frame,
 * which moves the latest visible timing back by one frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameTimingManager.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using FrameTimingManagerTest = TestSupport::EngineTest;

TEST_F(FrameTimingManagerTest, LatestTimingsAreTheCapturedFramesNewestFirst) {
    auto& runner = Runner();
    FrameTimingManager::CaptureFrameTimings();
    std::array<FrameTiming, 4> buffer{};
    EXPECT_EQ(FrameTimingManager::GetLatestTimings(4, buffer.data()), 0u);

    // Frame n lasts n * 10 ms and numbering starts at 1, so three frames give 10, 20 and 30 ms.
    runner.SetFrameTimeScript([](int frame) { return 0.010f * static_cast<float>(frame); });
    runner.RunFrames(3);
    EXPECT_EQ(FrameTimingManager::GetLatestTimings(4, buffer.data()), 0u);  // nothing captured since
    FrameTimingManager::CaptureFrameTimings();
    // A count of 0 with a null buffer asks how many timings are held.
    EXPECT_EQ(FrameTimingManager::GetLatestTimings(0, nullptr), 3u);
    ASSERT_EQ(FrameTimingManager::GetLatestTimings(4, buffer.data()), 3u);
    const double expected[] = {30, 20, 10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(buffer[i].cpuFrameTime, expected[i], 1e-4) << i;
        EXPECT_NEAR(buffer[i].cpuMainThreadFrameTime, expected[i], 1e-4) << i;
        EXPECT_EQ(buffer[i].cpuRenderThreadFrameTime, 0.0);
        EXPECT_EQ(buffer[i].gpuFrameTime, 0.0);  // unknown headless
    }
    ASSERT_EQ(FrameTimingManager::GetLatestTimings(1, buffer.data()), 1u);
    EXPECT_NEAR(buffer[0].cpuFrameTime, 30, 1e-4);

    // With these, 43 frames have run, more than are kept, so the count stops at kKeptFrames.
    runner.RunFrames(40);
    FrameTimingManager::CaptureFrameTimings();
    EXPECT_EQ(FrameTimingManager::GetLatestTimings(0, nullptr), FrameTimingManager::kKeptFrames);
}

struct EndOfFrameCapture : Behaviour {
    std::vector<double> seen;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) {
            co_await EndOfFrame{};
            FrameTimingManager::CaptureFrameTimings();
            FrameTiming t;
            // In the first frame no earlier frame has been timed, so the call returns 0 and
            // nothing is added.
            if (FrameTimingManager::GetLatestTimings(1, &t) == 1) seen.push_back(t.cpuFrameTime);
        }
    }
};

TEST_F(FrameTimingManagerTest, ACaptureAtTheEndOfAFrameSeesThePreviousFrame) {
    auto& runner = Runner();
    runner.SetFrameTimeScript([](int frame) { return 0.010f * static_cast<float>(frame); });
    auto* capture = GameObject::Create("capture")->AddComponent<EndOfFrameCapture>();
    runner.RunFrames(3);
    // Three frames give two entries: frame 2 sees the 10 ms of frame 1, and frame 3 the 20 ms of
    // frame 2.
    ASSERT_EQ(capture->seen.size(), 2u);
    EXPECT_NEAR(capture->seen[0], 10, 1e-4);
    EXPECT_NEAR(capture->seen[1], 20, 1e-4);
}

}  // namespace

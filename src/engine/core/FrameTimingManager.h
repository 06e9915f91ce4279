#pragma once
#include <cstdint>

namespace Engine {

// One finished frame, in milliseconds.
struct FrameTiming {
    double cpuFrameTime = 0.0;              // the whole frame
    double cpuMainThreadFrameTime = 0.0;    // the main thread's part; headless all of the frame
    double cpuRenderThreadFrameTime = 0.0;  // 0: no render thread yet
    double gpuFrameTime = 0.0;              // 0: unknown without a renderer
};

// The frame-timing records of finished frames, taken from the frame loop's unscaled frame durations.
// Recording starts with the first use; a frame counts as finished after its end-of-frame pass, so a capture
// made in a frame's end-of-frame routines sees the frames before it.
class FrameTimingManager {
public:
    static constexpr uint32_t kKeptFrames = 16;

    // Takes a snapshot of the finished frames that GetLatestTimings reads.
    static void CaptureFrameTimings();
    // Copies the newest of the captured frames, newest first, into timings (at most numFrames) and answers
    // how many it copied; with null timings, how many there are.
    static uint32_t GetLatestTimings(uint32_t numFrames, FrameTiming* timings);
};

}  // namespace Engine

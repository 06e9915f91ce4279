/*
 * Keeps a short history of frame durations and serves readers from a copy of it. An end-of-frame
 * hook adds to the finished list, capturing copies that list, and reading touches only the copy,
 * so results stay the same until the next capture.
 */
#include "engine/core/FrameTimingManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/LazyFrameHook.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
struct TimingState {
    std::deque<FrameTiming> finished;  // newest first
    std::deque<FrameTiming> captured;
};
TimingState& S() {
    static TimingState s;
    return s;
}

void RecordFrame() {
    double ms = static_cast<double>(Time::UnscaledDeltaTime()) * 1000.0;
    auto& finished = S().finished;
    finished.push_front({ms, ms, 0.0, 0.0});
    if (finished.size() > FrameTimingManager::kKeptFrames) finished.pop_back();
}

TimingState& State() {
    static LazyFrameHook hook(FramePhase::EndOfFrame, 0, RecordFrame);
    // Whenever Ensure() answers true, both lists start empty again, before the caller sees them.
    if (hook.Ensure()) S() = TimingState{};
    return S();
}
}  // namespace

void FrameTimingManager::CaptureFrameTimings() {
    auto& s = State();
    s.captured = s.finished;
}

uint32_t FrameTimingManager::GetLatestTimings(uint32_t numFrames, FrameTiming* timings) {
    auto& s = State();
    auto available = static_cast<uint32_t>(s.captured.size());
    // Null timings ask only for the count, so numFrames is ignored here.
    if (!timings) return available;
    uint32_t n = std::min(numFrames, available);
    std::copy_n(s.captured.begin(), n, timings);
    return n;
}

}  // namespace Engine

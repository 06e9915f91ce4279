/*
 * Adds up running spans read from the engine's real-time clock: elapsed_ holds the finished spans,
 * and the open one is computed on each read.
 */
#include "engine/core/Stopwatch.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Engine {

Stopwatch Stopwatch::StartNew() {
    Stopwatch w;
    w.Start();
    return w;
}

void Stopwatch::Start() {
    if (running_) return;
    startedAt_ = Time::RealtimeSinceStartupAsDouble();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    // Must come before running_ is cleared, as ElapsedSeconds adds the open span only while
    // running.
    elapsed_ = ElapsedSeconds();
    running_ = false;
}

void Stopwatch::Reset() {
    elapsed_ = 0.0;
    running_ = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    if (!running_) return elapsed_;
    return elapsed_ + (Time::RealtimeSinceStartupAsDouble() - startedAt_);
}

int64_t Stopwatch::ElapsedMilliseconds() const { return static_cast<int64_t>(std::floor(ElapsedSeconds() * 1000.0)); }

}  // namespace Engine

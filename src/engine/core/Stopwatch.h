#pragma once
#include <cstdint>

namespace Engine {

// Measures elapsed time on the engine's real-time clock (Time::RealtimeSinceStartup), which moves once per
// frame by the frame's unscaled duration: headless, the runner's frame times drive it. New: stopped, at zero.
class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();  // a running watch keeps running
    void Stop();
    void Reset();  // stops and sets to zero
    void Restart();
    bool IsRunning() const { return running_; }
    double ElapsedSeconds() const;
    int64_t ElapsedMilliseconds() const;

private:
    double elapsed_ = 0.0;    // seconds, up to the last Stop
    double startedAt_ = 0.0;  // real time of the last Start
    bool running_ = false;
};

}  // namespace Engine

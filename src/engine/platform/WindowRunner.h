#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/HeadlessRunner.h"

namespace Engine {

class GameWindow;
class Texture2D;

// Runs the engine in an open window: the headless runner's boot, steps and quit, with the window's events
// pumped before each step and the frame presented after it.
class WindowRunner {
public:
    enum class Timing {
        RealTime,  // each frame takes the measured time of the last one; no frames while paused
        Fixed,     // every frame the same frame time: screenshots and tests
    };
    struct Options {
        Timing timing = Timing::RealTime;
        HeadlessRunner::Options boot;  // its frame time is every fixed frame's and the first real-time one's
    };

    WindowRunner(GameWindow& window, Options options);
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    void Boot();
    void Step();  // events, one frame, present
    // One step, with the frame read back before it is presented; null when the backend cannot read it.
    std::shared_ptr<Texture2D> StepAndCapture();
    int RunFrames(int frames);
    // Runs until this many seconds of unscaled game time have passed; returns the frames run.
    int RunSeconds(double seconds);
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 10000);
    // Runs until the window is closed or the game quits; returns the frames run.
    int RunUntilClosed();
    // OnApplicationQuit, then teardown; later steps do nothing.
    void Quit() { headless_.Quit(); }
    bool Quitted() const { return headless_.Quitted(); }
    int FramesRun() const { return headless_.FramesRun(); }

    // The screen the backend last drew, as a texture; null when there is none.
    static std::shared_ptr<Texture2D> ReadScreen();

private:
    using Clock = std::chrono::steady_clock;
    void Frame(const std::function<void()>& beforePresent);
    bool WaitWhilePaused();

    GameWindow& window_;
    Options options_;
    HeadlessRunner headless_;
    float frameTime_;
    Clock::time_point lastStart_{};
    bool started_ = false;
};

}  // namespace Engine

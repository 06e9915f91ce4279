/*
 * Drives the engine frame by frame inside a window. Every stepping method ends in Frame, which
 * pumps events, sets the frame time, steps the headless runner, lets a capture read the screen,
 * and presents. A closed window quits the runner, and the loops end by checking that same quit
 * state. Boot comes before the first step.
 */
#include "engine/platform/WindowRunner.h"

#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/math/Color32.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"

namespace Engine {

WindowRunner::WindowRunner(GameWindow& window, Options options)
    : window_(window), options_(options), headless_(options.boot), frameTime_(options.boot.frameTime) {
    // The script reads frameTime_ through this, so Frame must store the measured time before it
    // steps.
    if (options_.timing == Timing::RealTime) headless_.SetFrameTimeScript([this](int) { return frameTime_; });
}

void WindowRunner::Boot() { headless_.Boot(); }

std::shared_ptr<Texture2D> WindowRunner::ReadScreen() {
    std::vector<Color32> pixels;
    int32_t width = 0, height = 0;
    // The sides are widened before multiplying, so a large screen cannot overflow 32 bits.
    if (!RenderPipeline::Backend().ReadScreen(pixels, width, height) || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return nullptr;
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false);
    texture->SetPixels32(pixels);
    return texture;
}

// A paused game runs no frames, as on a phone in the background; the clock restarts on resume.
bool WindowRunner::WaitWhilePaused() {
    constexpr int32_t kWaitMilliseconds = 100;
    while (Application::IsPaused()) {
        if (!window_.PumpEvents(kWaitMilliseconds)) return false;
        // Without this, the first frame after a pause would be as long as the pause itself.
        started_ = false;
    }
    return true;
}

void WindowRunner::Frame(const std::function<void()>& beforePresent) {
    if (headless_.Quitted()) return;
    if (!window_.PumpEvents() || (options_.timing == Timing::RealTime && !WaitWhilePaused())) {
        headless_.Quit();
        return;
    }
    const auto start = Clock::now();
    if (options_.timing == Timing::RealTime) {
        // Frames starting at 10.000 s and 10.016 s give the second one 0.016 s.
        frameTime_ = started_ ? std::chrono::duration<float>(start - lastStart_).count() : options_.boot.frameTime;
        lastStart_ = start;
        started_ = true;
    }
    headless_.Step();
    if (beforePresent) beforePresent();
    window_.Present();
    const int fps = Application::TargetFrameRate();
    // At 60 frames per second the deadline is about 16.7 ms after the start, so 5 ms of work
    // leaves 11.7 ms of sleep. A late frame does not sleep.
    if (options_.timing == Timing::RealTime && !window_.VsyncEnabled() && fps > 0)
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(1.0 / fps)));
}

void WindowRunner::Step() { Frame({}); }

std::shared_ptr<Texture2D> WindowRunner::StepAndCapture() {
    std::shared_ptr<Texture2D> shot;
    // The shot stays null when Frame returns early.
    Frame([&shot] { shot = ReadScreen(); });
    return shot;
}

int WindowRunner::RunFrames(int frames) {
    int ran = 0;
    for (; ran < frames && !Quitted(); ++ran) Step();
    return ran;
}

int WindowRunner::RunSeconds(double seconds) {
    const double start = Time::UnscaledTimeAsDouble();
    int ran = 0;
    // The tolerance absorbs rounding: ten additions of 0.1 give 0.9999999999999999, which would
    // otherwise cost an extra frame for one second.
    for (; !Quitted() && Time::UnscaledTimeAsDouble() - start < seconds - 1e-9; ++ran) Step();
    return ran;
}

bool WindowRunner::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames && !Quitted(); ++i) {
        Step();
        if (pred()) return true;
    }
    // Covers a run of no frames too. After the last allowed frame the predicate is asked twice, so
    // it should have no side effects.
    return pred();
}

int WindowRunner::RunUntilClosed() {
    int ran = 0;
    for (; !Quitted(); ++ran) Step();
    return ran;
}

}  // namespace Engine

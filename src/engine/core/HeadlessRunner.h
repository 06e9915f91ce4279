#pragma once
#include <functional>

namespace Engine {

// Steps the engine without a window, with a fixed or scripted frame time; how tests and the headless game run.
class HeadlessRunner {
public:
    struct Options {
        float frameTime = 1.0f / 60.0f;
        bool loadPrefs = true;       // read the preferences store before anything else
        bool runStartup = true;      // the registered start-up methods
        bool loadFirstScene = true;  // build index 0
    };

    HeadlessRunner();
    explicit HeadlessRunner(Options options);
    // Tears the run down (OnApplicationQuit unless Quit ran, then every scene and routine) and resets the engine.
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Start-up before the first scene, the first scene, start-up after it.
    void Boot();
    void Step();  // one frame
    int RunFrames(int frames);
    // Runs frames until this many seconds of unscaled time have passed; returns the frames run.
    int RunSeconds(double seconds);
    // Runs until pred holds (checked after every frame) or the frame limit; true when pred held.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 10000);
    void SetFrameTime(float seconds) { options_.frameTime = seconds; }
    // A frame time per frame number (1-based), overriding the fixed one.
    void SetFrameTimeScript(std::function<float(int frame)> script) { script_ = std::move(script); }
    // OnApplicationQuit, then teardown; later steps do nothing.
    void Quit();
    int FramesRun() const { return frames_; }
    bool Quitted() const { return quitted_; }

private:
    Options options_;
    std::function<float(int)> script_;
    int frames_ = 0;
    bool quitted_ = false;
};

}  // namespace Engine

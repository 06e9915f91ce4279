/*
 * Drives the engine from plain calls instead of a window loop. Boot runs the start-up stages
 * around loading the first scene. The run loops advance through Step, which picks the frame time,
 * steps Application and turns a quit request into Quit. They share quitted_: once it is set, the
 * loops end and Step returns at once.
 */
#include "engine/core/HeadlessRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Startup.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"

namespace Engine {

HeadlessRunner::HeadlessRunner() : HeadlessRunner(Options{}) {}

HeadlessRunner::HeadlessRunner(Options options) : options_(options) {}

HeadlessRunner::~HeadlessRunner() {
    if (!quitted_) Quit();
    Application::ResetForTests();
}

void HeadlessRunner::Boot() {
    if (options_.loadPrefs) Prefs::Load();
    if (options_.runStartup) Startup::Run(StartupStage::BeforeSceneLoad);
    if (options_.loadFirstScene) {
        if (auto first = SceneRegistry::NameOf(0))
            SceneManager::LoadImmediately(*first, LoadSceneMode::Single);
        else
            Log::Error("No scene in the build list.");
    }
    if (options_.runStartup) Startup::Run(StartupStage::AfterSceneLoad);
}

void HeadlessRunner::Step() {
    if (quitted_) return;
    // The script gets the number of the frame about to run: frames_ is 0 before the first step, so
    // it is asked for 1.
    float dt = script_ ? script_(frames_ + 1) : options_.frameTime;
    Application::Step(dt);
    ++frames_;
    if (Application::IsQuitRequested()) Quit();
}

int HeadlessRunner::RunFrames(int frames) {
    int ran = 0;
    for (; ran < frames && !quitted_; ++ran) Step();
    return ran;
}

int HeadlessRunner::RunSeconds(double seconds) {
    double start = Time::UnscaledTimeAsDouble();
    int ran = 0;
    // The 1e-9 slack keeps rounding in the summed frame times from costing an extra frame.
    while (!quitted_ && Time::UnscaledTimeAsDouble() - start < seconds - 1e-9) {
        Step();
        ++ran;
    }
    return ran;
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames && !quitted_; ++i) {
        Step();
        if (pred()) return true;
    }
    return pred();
}

void HeadlessRunner::Quit() {
    if (quitted_) return;
    // Set before Shutdown, so a Quit reached again from inside it returns at the check above.
    quitted_ = true;
    Application::Shutdown();
}

}  // namespace Engine

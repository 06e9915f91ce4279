// Frames of "Level_1" with full traffic at 1280x720 on whatever GL the display offers (Mesa's software
// renderer under xvfb-run): the whole frame and the render part of it, finished by glFinish, and the draw calls.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>
#include <string>

#include "content/ride/HeadlessRide.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/WindowRunner.h"
#include "engine/render/RenderPipeline.h"
#include "tavro/core/TavroSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

// A fresh persistent-data folder for the run: a saved progress would change the bike and the ride.
struct TemporaryDataFolder {
    TemporaryDataFolder() {
        std::filesystem::create_directories(path);
        Engine::Paths::SetPersistentDataPath(path.string());
    }
    ~TemporaryDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tavro-bench-render-" + std::to_string(::getpid()));
};

void BM_RenderLevel1(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    if (!Engine::GameWindow::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const TemporaryDataFolder data;
    Engine::GameWindow window;
    Engine::GameWindow::Options options;
    options.vsync = false;
    std::string error;
    if (!window.Open(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Tavro::TavroSettings::settings().first_scene_name = "Level_1";
    Content::Ride::HeadlessRide ride;
    const auto script = Engine::Resources::FindContentFile("rides/Level_1.ride");
    if (!script || !ride.LoadScriptFile(*script, error)) {
        state.SkipWithError("no ride script for Level_1");
        return;
    }
    ride.AttachOnLoad("Level_1");
    double renderSeconds = 0.0;
    {
        Engine::WindowRunner::Options runOptions;
        runOptions.timing = Engine::WindowRunner::Timing::Fixed;
        Engine::WindowRunner runner(window, runOptions);
        runner.Boot();
        runner.RunUntil([&] { return ride.Attached(); }, 3000);
        runner.RunSeconds(3.0);  // up to speed among the traffic, seconds before the ride first crashes

        // The pipeline's hook sits at order 0 of PostLateUpdate; these two enclose it.
        Clock::time_point renderStart;
        const int before = Engine::Application::AddFrameHook(
            Engine::FramePhase::PostLateUpdate, [&] { renderStart = Clock::now(); }, -50);
        const int after = Engine::Application::AddFrameHook(
            Engine::FramePhase::PostLateUpdate,
            [&] {
                glFinish();
                renderSeconds += std::chrono::duration<double>(Clock::now() - renderStart).count();
            },
            10000);
        for (auto _ : state) {
            runner.Step();
            glFinish();
        }
        Engine::Application::RemoveFrameHook(before);
        Engine::Application::RemoveFrameHook(after);
        const auto& stats = Engine::RenderPipeline::LastFrameStats();
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["render_ms"] = 1000.0 * renderSeconds / static_cast<double>(state.iterations());
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
        state.counters["visible"] = stats.visibleRenderers;
    }
    window.Close();
}
BENCHMARK(BM_RenderLevel1)->Unit(benchmark::kMillisecond)->Iterations(180)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

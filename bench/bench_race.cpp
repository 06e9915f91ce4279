// One race frame on "Level_1": the level's controllers, the spawned bike at full gas along its lane, the race
// camera, the HUD readouts and the pick-ups spawned around the bike.
#include <benchmark/benchmark.h>

#include <memory>

#include "HeadlessBench.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Log.h"

namespace {

constexpr float kStep = 0.02f;  // s, one fixed step per frame

void BM_RaceFrame(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    auto runner = Bench::FreshRunner(kStep);
    Bench::EnterLevel(*runner, "Level_1");
    Engine::ScriptedInput::PressKey(Engine::KeyCode::UpArrow);
    runner->RunSeconds(5.0);  // up to speed, with pick-ups around
    for (auto _ : state) runner->Step();
    Engine::ScriptedInput::ReleaseKey(Engine::KeyCode::UpArrow);
    runner.reset();
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One headless frame with many float tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/io/Log.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_FrameWithFloatTweens(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    const int count = static_cast<int>(state.range(0));
    // The tweens keep raw pointers into this vector, so it must not be resized while they run.
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // The last argument grows from 1.0 to 1.999 over 1000 tweens, so they drift out of step
        // instead of turning round in the same frame.
        Engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * static_cast<float>(i))
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    Engine::Application::Step(1.0f / 60.0f);  // the tweens start
    for (auto _ : state) {
        Engine::Application::Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Reset while values still exists, since the tweens' getters and setters point into it.
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_FrameWithFloatTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

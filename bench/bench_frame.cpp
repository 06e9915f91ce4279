// One headless frame with many behaviours receiving Update.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Startup.h"
#include "engine/io/Log.h"

namespace {

// Times Application::Step over objects that carry one Spinner each, whose Update is a single
// addition, so the figure is mostly the engine's cost of a frame. One step runs before the timed
// loop, and the engine is reset on both sides of the run.
class Spinner : public Engine::Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) Engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    Engine::Application::Step(1.0f / 60.0f);  // Start
    for (auto _ : state) Engine::Application::Step(1.0f / 60.0f);
    // One item is one Update call, so a frame with 1000 spinners counts as 1000 items.
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The main-thread queue: actions per second added by 4 producer threads while the main thread steps frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/io/Log.h"
#include "tavro/core/services/NextFrameCall.h"

namespace {

// Four threads add small actions while this thread steps frames until the whole batch has run. The
// actions run inside Step on the main thread, so ran can be a plain integer; the producers only
// pass its reference on. Thread start and join are part of the timed work.
void BM_QueueFromFourProducers(benchmark::State& state) {
    constexpr int kProducers = 4;
    const int perProducer = static_cast<int>(state.range(0));
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    Tavro::NextFrameCall::ResetForTests();
    // Follows both resets, so what it sets up is not cleared again, and gets one frame before the
    // producers start.
    Tavro::NextFrameCall::CheckAgent();
    Engine::Application::Step(1.0f / 60.0f);

    int64_t ran = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // ran carries over between iterations, so the target moves by one batch: with 10,000 per
        // producer, 40,000 and then 80,000.
        const int64_t target = ran + int64_t{kProducers} * perProducer;
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back([&ran, perProducer] {
                for (int i = 0; i < perProducer; ++i) Tavro::NextFrameCall::Add([&ran] { ++ran; });
            });
        while (ran < target) {
            Engine::Application::Step(1.0f / 60.0f);
            ++frames;
        }
        // The actions have all run by now, so the threads have nothing left to add; a thread must
        // still be joined before its object is destroyed.
        for (auto& t : producers) t.join();
    }
    state.SetItemsProcessed(ran);
    state.counters["frames"] = static_cast<double>(frames);
    Engine::Application::ResetForTests();
    Tavro::NextFrameCall::ResetForTests();
}
// Wall time is used because the producers work on other threads, which the main thread's CPU time
// would miss.
BENCHMARK(BM_QueueFromFourProducers)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

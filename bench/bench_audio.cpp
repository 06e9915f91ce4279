// One second of 32 playing sources mixed through the loopback device, in the frames that render it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"

namespace {

// Runs 32 looping sources that share two generated sine clips and steps the engine sixty frames
// per iteration. Tone returns each clip as a unique_ptr held by the benchmark function, while the
// sources are given bare pointers, so the clips have to outlive the playing. Building the sources
// and the first frame stay outside the timed loop.
std::unique_ptr<Engine::AudioClip> Tone(float hz, int channels) {
    const int rate = Engine::AudioDevice::kLoopbackFrequency;
    std::vector<int16_t> data(static_cast<size_t>(rate * channels));
    // A clip lasts exactly one second, so a whole-number hz such as 440 ends on a full cycle and
    // loops without a jump.
    for (int i = 0; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i * channels + c)] =
                static_cast<int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate));
    return Engine::AudioClip::Create("tone", channels, rate, std::move(data));
}

void BM_MixOneSecondOf32Sources(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    auto mono = Tone(440.0f, 1);
    auto stereo = Tone(220.0f, 2);
    const int count = 32;
    for (int i = 0; i < count; ++i) {
        auto* source = Engine::GameObject::Create("source")->AddComponent<Engine::AudioSource>();
        // Every fourth source is stereo, 8 of the 32. Those indices are also even, so the stereo
        // ones are fully spatial; the 16 odd ones are mono with no spatial blend.
        source->SetClip(i % 4 == 0 ? stereo.get() : mono.get());
        source->SetLoop(true);
        // Pitches run from 0.8 to 1.1875 (0.8 + 0.0125 * 31), so no two sources read their clip at
        // the same rate.
        source->SetPitch(0.8f + 0.0125f * static_cast<float>(i));
        source->SetSpatialBlend(i % 2 == 0 ? 1.0f : 0.0f);
        source->transform()->SetPosition({static_cast<float>(i % 8) - 4.0f, 0.0f, static_cast<float>(i / 8)});
        source->Play();
    }
    const float frame = 1.0f / 60.0f;
    Engine::Application::Step(frame);
    for (auto _ : state)
        for (int f = 0; f < 60; ++f) Engine::Application::Step(frame);
    // Each iteration is one second of sound: seconds per iteration is the share of real time.
    state.counters["real_time_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Comes before mono and stereo go out of scope, because the sources were given bare pointers
    // to them.
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_MixOneSecondOf32Sources)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

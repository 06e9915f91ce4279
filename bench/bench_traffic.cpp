// The race through traffic on "Level_1", headless, the bike kept from crashing so the density ramp is never
// reset: one race frame at the densest traffic the run reaches (the bike riding through it, the whole active
// pool, cameras, HUD), and a whole race of ten minutes of game time with the CPU seconds it takes, the
// simulated vehicle-seconds per CPU second (active bots and the bike) and the factor over real time. Peak memory:
// /usr/bin/time -v build/bench/bench_traffic --benchmark_filter=TenMinute
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "HeadlessBench.h"
#include "content/ride/HeadlessRide.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "game/levels/LevelController.h"
#include "game/traffic/TrafficController.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace {

constexpr float kStep = 0.02f;  // s, one fixed step per frame
constexpr const char* kRide = "0 key UpArrow down\n0 follow 1.75 5.25\n";

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A fresh engine with the run-wide systems, on "Level_1" once its start sequence (and the traffic's pool) is
// done, the bike riding the two lanes along the road.
class TrafficRace {
public:
    TrafficRace() {
        Engine::Log::SetConsoleEnabled(false);
        runner = Bench::FreshRunner(kStep);
        Bench::EnterLevel(*runner, "Level_1");
        auto* level = Game::Scripts::Levels::LevelController::Instance();
        if (auto* bike = level ? dynamic_cast<Game::Scripts::Vehicles::SplinePlayerMotorcycle*>(level->GetActivePlayer())
                               : nullptr)
            bike->_GOD = true;
        std::string error;
        ride.LoadScript(kRide, error);
        ride.Attach();
        traffic = Game::Scripts::Traffic::TrafficController::Instance();
    }
    ~TrafficRace() {
        runner.reset();
        Engine::Application::ResetForTests();
    }
    int32_t ActiveBots() const { return traffic ? traffic->activeBotCount() : 0; }

    std::unique_ptr<Engine::HeadlessRunner> runner;
    Content::Ride::HeadlessRide ride;
    Game::Scripts::Traffic::TrafficController* traffic = nullptr;
};

void BM_RaceFrameDensestTraffic(benchmark::State& state) {
    TrafficRace race;
    race.runner->RunSeconds(110.0);  // past the ramp's end at 100 s
    int64_t bots = 0;
    for (auto _ : state) {
        race.runner->Step();
        bots += race.ActiveBots();
    }
    state.counters["activeBots"] = static_cast<double>(bots) / static_cast<double>(state.iterations());
    state.counters["poolSize"] = race.traffic ? static_cast<double>(race.traffic->botInstances().size()) : 0.0;
}
BENCHMARK(BM_RaceFrameDensestTraffic)->Unit(benchmark::kMicrosecond);

void BM_TenMinuteRace(benchmark::State& state) {
    constexpr double kSeconds = 600.0;
    for (auto _ : state) {
        TrafficRace race;
        const double startGame = Engine::Time::TimeAsDouble();
        double vehicleSeconds = 0.0;
        const double startCpu = CpuSeconds();
        while (Engine::Time::TimeAsDouble() - startGame < kSeconds) {
            race.runner->Step();
            vehicleSeconds += (race.ActiveBots() + 1) * static_cast<double>(Engine::Time::DeltaTime());
        }
        const double cpu = CpuSeconds() - startCpu;
        state.counters["cpuSeconds"] = cpu;
        state.counters["vehicleSecondsPerCpuSecond"] = vehicleSeconds / cpu;
        state.counters["realTimeFactor"] = kSeconds / cpu;
        state.counters["endActiveBots"] = race.ActiveBots();
    }
}
BENCHMARK(BM_TenMinuteRace)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

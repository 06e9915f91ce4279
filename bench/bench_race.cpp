// One race frame on "Level_1": the level's controllers, the spawned bike at full gas along its lane, the race
// camera, the HUD readouts and the pick-ups spawned around the bike.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Log.h"
#include "engine/scenes/SceneManager.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/levels/LevelController.h"

namespace {

constexpr float kStep = 0.02f;  // s, one fixed step per frame

void BM_RaceFrame(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    Engine::Input::ResetForTests();
    Engine::HeadlessRunner::Options options;
    options.frameTime = kStep;
    options.loadPrefs = options.runStartup = options.loadFirstScene = false;
    auto runner = std::make_unique<Engine::HeadlessRunner>(options);
    Engine::Time::SetFixedDeltaTime(kStep);
    auto* systems = Engine::Resources::Instantiate("Systems");
    Engine::Object::DontDestroyOnLoad(systems);
    runner->Step();
    Game::Scripts::Common::GameContext::PlayerProgressService()->Progress()->GameSettings.IsSteeringSelectedFirstTime =
        true;
    Engine::SceneManager::LoadScene("Level_1");
    runner->RunUntil(
        [] {
            auto* level = Game::Scripts::Levels::LevelController::Instance();
            return level && level->startSequence().IsCompleted();
        },
        400);  // the traffic's pool is built one car per frame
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

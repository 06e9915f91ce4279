#pragma once
// The set-up the headless game benchmarks share.
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scenes/SceneManager.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/levels/LevelController.h"

namespace Bench {

// A fresh engine and input stepped at one fixed step per frame, without the preferences, the start-up methods
// or a first scene.
inline std::unique_ptr<Engine::HeadlessRunner> FreshRunner(float step) {
    Engine::Application::ResetForTests();
    Engine::Input::ResetForTests();
    Engine::HeadlessRunner::Options options;
    options.frameTime = step;
    options.loadPrefs = options.runStartup = options.loadFirstScene = false;
    auto runner = std::make_unique<Engine::HeadlessRunner>(options);
    Engine::Time::SetFixedDeltaTime(step);
    return runner;
}

// The run-wide systems, then the level once its start sequence is done (the traffic's pool is built one car
// per frame meanwhile); the steering choice is taken as made.
inline void EnterLevel(Engine::HeadlessRunner& runner, const char* scene) {
    Engine::Object::DontDestroyOnLoad(Engine::Resources::Instantiate("Systems"));
    runner.Step();
    Game::Scripts::Common::GameContext::PlayerProgressService()->Progress()->GameSettings.IsSteeringSelectedFirstTime =
        true;
    Engine::SceneManager::LoadScene(scene);
    runner.RunUntil(
        [] {
            auto* level = Game::Scripts::Levels::LevelController::Instance();
            return level && level->startSequence().IsCompleted();
        },
        400);
}

}  // namespace Bench

#pragma once
#include <functional>
#include <memory>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Resources.h"
#include "engine/core/Startup.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace ContentTests {

// The game as it boots: the shipped settings, scenes, templates and generated sounds, with the start-up methods
// on. Every run-wide service the boot touches is reset around each test.
class GameBootTest : public TavroTests::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Reset();
        Engine::Startup::SetEnabled(true);
        Engine::Startup::ClearResults();
    }
    void TearDown() override {
        ServicesTest::TearDown();
        Reset();
        Engine::Startup::SetEnabled(false);
    }
    static void Reset() {
        Engine::Resources::UnloadAll();
        Tavro::Audio::AudioControllerBase::ResetForTests();
        TavroTests::ResetSceneSwitchServices();
    }

    // Boots at 10 frames a second and runs until the loader is free in a scene that satisfies the predicate.
    bool BootUntil(const std::function<bool(const std::string& activeScene)>& inScene, int maxFrames = 100) {
        Engine::HeadlessRunner::Options options;
        options.frameTime = 0.1f;
        runner = std::make_unique<Engine::HeadlessRunner>(options);
        runner->Boot();
        return runner->RunUntil(
            [&] {
                return !Tavro::SceneManagement::SceneLoaderBase::IsLoadingLevel() &&
                       inScene(Engine::SceneManager::GetActiveScene().Name());
            },
            maxFrames);
    }
};

}  // namespace ContentTests

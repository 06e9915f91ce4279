#pragma once
#include "engine/audio/AudioListener.h"
#include "engine/scenes/SceneManager.h"
#include "support/EngineFixture.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/services/ApplicationEventAgent.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/services/PauseManager.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace TavroTests {

// A fresh engine plus the framework's static service state: an empty main-thread queue, the game resumed,
// no application or pause listeners, no full-screen ad, no localization storage, default log channels.
class ServicesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetServices();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetServices();
    }

    static void ResetServices() {
        Tavro::NextFrameCall::ResetForTests();
        Tavro::PauseManager::ResetForTests();
        Tavro::ApplicationEventAgent::ResetForTests();
        Tavro::ADS::Core::AdsInterop::ResetForTests();
        Tavro::LocalizationManager::ResetForTests();
        Tavro::TavroSettings::ResetForTests();
        Tavro::Utility::TavroDebugExtensions::ResetOverrides();
        Engine::AudioListener::SetPause(false);
    }

    // An empty scene made active, as a loaded level would be.
    static Engine::Scene EnterScene(const std::string& name) {
        Engine::Scene scene = Engine::SceneManager::CreateScene(name);
        Engine::SceneManager::SetActiveScene(scene);
        return scene;
    }
};

}  // namespace TavroTests

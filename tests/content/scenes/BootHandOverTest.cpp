#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Resources.h"
#include "engine/core/Startup.h"
#include "engine/io/Paths.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/scenemanagement/SceneSwitchTrace.h"
#include "content/support/GameBootFixture.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Tavro::ServiceFade;
using Tavro::SceneManagement::SceneLoaderBase;

// The game as it boots: the shipped settings, scenes and templates, with the start-up methods on.
class BootHandOverTest : public ContentTests::GameBootTest {
};

TEST_F(BootHandOverTest, TheBootSceneHandsOverToTheFirstSceneThroughTheLoader) {
    Engine::HeadlessRunner::Options options;
    options.frameTime = 0.1f;
    runner = std::make_unique<Engine::HeadlessRunner>(options);
    std::vector<std::string> loaded;
    Engine::SceneManager::sceneLoaded() +=
        [&](Engine::Scene scene, Engine::LoadSceneMode) { loaded.push_back(scene.Name()); };
    TavroTests::SceneSwitchTrace trace(true);
    runner->Boot();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "InitScene");
    ASSERT_TRUE(runner->RunUntil([&] { return !trace.events.empty() && trace.events.back().rfind("step Ended", 0) == 0; },
                                 100));
    EXPECT_EQ(loaded, (std::vector<std::string>{"InitScene", "Garage"}));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "Garage");
    EXPECT_NE(Engine::GameObject::Find("Garage"), nullptr);
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    // Requested at the end of the first frame, started at the next drain of the main-thread queue, dark after
    // the settings' 0.5 s; the shipped text table is the one pending task, loaded within that frame.
    EXPECT_EQ(trace.Starting("step"),
              (std::vector<std::string>{"step FadeBegins@2", "step ScreenObscured@7", "step OffersAsked@7",
                                        "step LoadStarted@7", "step Activated@11", "step ScreenClearing@11",
                                        "step Ended (free)@17"}));
    EXPECT_TRUE(trace.Has("dark@2"));
    EXPECT_TRUE(trace.Has("visible@17"));
    // The cover came from the shipped template, first under the service canvas, with its two indicators.
    ASSERT_NE(ServiceFade::Instance(), nullptr);
    auto* cover = ServiceFade::Instance()->gameObject();
    EXPECT_EQ(cover->SiblingIndex(), 0);
    EXPECT_EQ(cover->ChildCount(), 2u);
    EXPECT_FALSE(cover->ActiveSelf());
    bool startUpRan = false;
    for (const auto& r : Engine::Startup::Results())
        if (r.name == "SceneLoaderBase.StaticAwake") startUpRan = r.completed;
    EXPECT_TRUE(startUpRan);
}

// Without readable project settings the defaults name "MainMenu", which is not in the build.
class BootWithoutSettingsTest : public BootHandOverTest {
protected:
    void TearDown() override {
        BootHandOverTest::TearDown();
        Engine::Paths::SetContentPath("");
    }
    void BootAndSettle(const char* settingsText) {
        const std::string content = dataDir + "/content";
        std::filesystem::create_directories(content + "/data");
        if (settingsText) std::ofstream(content + "/data/ProjectSettings.json") << settingsText;
        Engine::Paths::SetContentPath(content);
        Engine::HeadlessRunner::Options options;
        options.frameTime = 0.1f;
        runner = std::make_unique<Engine::HeadlessRunner>(options);
        runner->Boot();
        ASSERT_TRUE(runner->RunUntil(
            [] {
                return !SceneLoaderBase::IsLoadingLevel() && ServiceFade::RunningFade() == nullptr &&
                       Engine::SceneManager::GetActiveScene().Name() != "InitScene";
            },
            100));
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "ShopScene");
        ASSERT_NE(ServiceFade::Instance(), nullptr);
        EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
        EXPECT_FALSE(ServiceFade::Instance()->gameObject()->ActiveSelf());
        // The engine names the scene it cannot load; the loader names the first scene once and goes on.
        EXPECT_EQ(ErrorsNaming("Scene 'MainMenu' couldn't be loaded"), 1u);
        EXPECT_EQ(ErrorsNaming("First scene MainMenu are not found."), 1u);
        EXPECT_FALSE(Log().Contains(Engine::LogLevel::Warning, "WarningPanel"));
    }
    size_t ErrorsNaming(const std::string& text) {
        size_t count = 0;
        for (const auto& entry : Log().Entries(Engine::LogLevel::Error))
            if (entry.message.find(text) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(BootWithoutSettingsTest, MissingSettingsStartTheGameInTheFirstSceneAfterTheBootScene) {
    BootAndSettle(nullptr);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 2u);
}

TEST_F(BootWithoutSettingsTest, UnreadableSettingsStartTheGameInTheFirstSceneAfterTheBootScene) {
    BootAndSettle("{\"first_scene_name\": ");
    EXPECT_EQ(ErrorsNaming("ProjectSettings"), 1u);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 3u);
}

}  // namespace

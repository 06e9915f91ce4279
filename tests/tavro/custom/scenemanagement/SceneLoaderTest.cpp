/*
 * Checks the game's scene switching, from the facade that maps scene names to enum members up to
 * the button and back-key components that use it. A switch only starts a load, so the tests run
 * frames until it has settled before they look at the active scene. Static state is shared across
 * the parts: the banner overrides in AdsManager, the game mode in AnalyticsManager and the key
 * handlers in KeyListener. A single load also ends the components of the old scene, which is why
 * the tests create new ones after a switch.
 */
#include "tavro/custom/scenemanagement/SceneLoader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "tavro/ads/AdsManager.h"
#include "tavro/core/analytics/AnalyticsManager.h"
#include "tavro/core/input/KeyListener.h"
#include "tavro/custom/scenemanagement/GoToSceneButton.h"
#include "tavro/custom/scenemanagement/SwitchBackToScene.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Tavro::AdPosition;
using Tavro::AdsManager;
using Tavro::SceneLoader;
using Tavro::Scenes;

class GameSceneLoaderTest : public TavroTests::SceneLoaderTest {
protected:
    // Key handlers hang on a static event. One test adds a lambda that refers to a local counter,
    // which must not be called once that test has ended, so the listener is reset before and
    // after.
    void SetUp() override {
        SceneLoaderTest::SetUp();
        Tavro::KeyListener::ResetForTests();
    }
    void TearDown() override {
        SceneLoaderTest::TearDown();
        Tavro::KeyListener::ResetForTests();
    }
    // A frame in which the device's back key goes down, then one in which it goes up.
    void PressBack() {
        Engine::ScriptedInput::PressBack();
        Runner().Step();
        Engine::ScriptedInput::ReleaseBack();
        Runner().Step();
    }
};

TEST_F(GameSceneLoaderTest, MembersNameTheirScenesAndOtherNamesReadAsNone) {
    struct Case {
        const char* name;
        Scenes expected;
    };
    // Letter case does not matter, as level_7 shows. A real scene without a member, such as
    // InitScene, reads as None, and so does an empty name.
    for (const Case& c : {Case{"Garage", Scenes::Garage}, Case{"Level_3", Scenes::Level_3},
                          Case{"ShopScene", Scenes::ShopScene}, Case{"level_7", Scenes::Level_7},
                          Case{"InitScene", Scenes::None}, Case{"Simulation-Scene", Scenes::None},
                          Case{"HiddenMenu", Scenes::None}, Case{"", Scenes::None}})
        EXPECT_EQ(SceneLoader::ToScene(c.name), c.expected) << c.name;
    EXPECT_EQ(SceneLoader::GetCurrentScene(), Scenes::None);

    auto handler = SceneLoader::SwitchToScene(Scenes::Level_3);
    ASSERT_NE(handler, nullptr);
    // The handler knows its target as soon as the switch is requested, before the load has
    // finished.
    EXPECT_EQ(handler->GetTargetScene(), "Level_3");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(SceneLoader::GetCurrentScene(), Scenes::Level_3);
}

TEST_F(GameSceneLoaderTest, SceneChangedListenersHearBothScenesAndOnlyTheyMakeTheFacadeFollowTheEngine) {
    auto& engineEvent = Engine::SceneManager::activeSceneChanged();
    const size_t before = engineEvent.Count();
    std::vector<std::pair<Scenes, Scenes>> heard;
    // The delegates are kept in variables because the same ones are needed later to remove them
    // again.
    SceneLoader::OnSceneLoadedDelegate first = [&](Scenes from, Scenes to) { heard.emplace_back(from, to); };
    SceneLoader::OnSceneLoadedDelegate second = [](Scenes, Scenes) {};
    SceneLoader::OnSceneLoaded() += first;
    SceneLoader::OnSceneLoaded() += second;
    // Two listeners share one subscription to the engine event. It is added with the first
    // listener, survives the removal of one and goes with the last.
    EXPECT_EQ(engineEvent.Count(), before + 1);

    SceneLoader::SwitchToScene(Scenes::Garage);
    ASSERT_TRUE(RunUntilSettled());
    SceneLoader::SwitchToScene(Scenes::Level_1);
    ASSERT_TRUE(RunUntilSettled());
    // A single load unloads the previous scene before the new one becomes active, so the engine reports the
    // previous scene without its name.
    EXPECT_EQ(heard, (std::vector<std::pair<Scenes, Scenes>>{{Scenes::None, Scenes::Garage},
                                                             {Scenes::None, Scenes::Level_1}}));
    SceneLoader::OnSceneLoaded() -= first;
    EXPECT_EQ(engineEvent.Count(), before + 1);
    SceneLoader::OnSceneLoaded() -= second;
    EXPECT_EQ(engineEvent.Count(), before);
}

TEST_F(GameSceneLoaderTest, BannerOverridesSetThePositionAndThenTheVisibilityWhenGiven) {
    // Visibility is kept as 0 for not given, 1 for shown and 2 for hidden, so leaving it out
    // differs from passing false.
    SceneLoader::OverrideBannerSettings();
    EXPECT_EQ(AdsManager::BannerVisibleByAPI(), 0);
    EXPECT_EQ(AdsManager::BannerPositionByAPI(), AdPosition::Undefined);
    SceneLoader::OverrideBannerSettings(true, AdPosition::TopLeft);
    EXPECT_EQ(AdsManager::BannerVisibleByAPI(), 1);
    EXPECT_EQ(AdsManager::BannerPositionByAPI(), AdPosition::TopLeft);
    SceneLoader::OverrideBannerSettings(false);
    EXPECT_EQ(AdsManager::BannerVisibleByAPI(), 2);
    // The position was left out of this call, and the earlier TopLeft does not survive: each call
    // sets the position anew.
    EXPECT_EQ(AdsManager::BannerPositionByAPI(), AdPosition::Undefined);
}

TEST_F(GameSceneLoaderTest, TheGoToSceneButtonPrefersItsSafeTargetAndMayResetTheGameMode) {
    auto* go = Engine::GameObject::Create("Button");
    auto* button = go->AddComponent<Tavro::SceneManagement::GoToSceneButton>();
    // Both targets are set, so arriving in Garage shows that the text wins over the enum member.
    button->safeTarget = "Garage";
    button->target = Scenes::ShopScene;
    button->resetGameMode = true;
    Tavro::AnalyticsManager::game_mode = 2;
    Engine::PointerEventData click;
    button->OnPointerClick(click);
    // The mode is reset during the click itself, before the load has run.
    EXPECT_EQ(Tavro::AnalyticsManager::game_mode, 0);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");

    auto* again = Engine::GameObject::Create("Button")->AddComponent<Tavro::SceneManagement::GoToSceneButton>();
    again->target = Scenes::Level_1;
    Tavro::AnalyticsManager::game_mode = 2;
    // Click takes the same route as a pointer click. resetGameMode is left at its default here, so
    // the mode stays 2.
    again->Click();
    EXPECT_EQ(Tavro::AnalyticsManager::game_mode, 2);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Level_1");
}

TEST_F(GameSceneLoaderTest, TheBackKeySwitchesToTheNamedSceneFirstThenToTheMember) {
    auto* back = Engine::GameObject::Create("Back")->AddComponent<Tavro::SceneManagement::SwitchBackToScene>();
    back->target_scene = Scenes::Level_3;
    // Keys other than Escape, the code used here for the back key, start no load.
    back->ProcessKey(Engine::KeyCode::Return);
    EXPECT_FALSE(Loading());
    back->ProcessKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Level_3");

    // The switch above unloaded the scene together with the first component, so the old pointer
    // must not be used again.
    back = Engine::GameObject::Create("Back")->AddComponent<Tavro::SceneManagement::SwitchBackToScene>();
    back->sceneName = "Garage";
    back->target_scene = Scenes::Level_1;
    back->ProcessKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
}

TEST_F(GameSceneLoaderTest, TheBackKeyHeardWhileEnabledSwitchesAndOtherHandlersKeepHearingIt) {
    int others = 0;
    // This handler knows nothing of the component and counts presses, to show that the component
    // does not keep the key from others.
    Tavro::KeyListener::OnKeyPressed() += [&others](Engine::KeyCode) { ++others; };
    auto* back = Engine::GameObject::Create("Back")->AddComponent<Tavro::SceneManagement::SwitchBackToScene>();
    back->target_scene = Scenes::Level_3;
    back->SetEnabled(false);
    PressBack();
    EXPECT_FALSE(Loading());
    // The disabled component missed the press, but the other handler heard it once. The release in
    // the second frame does not count.
    EXPECT_EQ(others, 1);

    back->SetEnabled(true);
    PressBack();
    // PressBack has already run two frames, and the load it started is still under way.
    EXPECT_TRUE(Loading());
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Level_3");
    EXPECT_EQ(others, 2);

    // The switch ended the component with its scene; the listener goes on for the others.
    PressBack();
    EXPECT_FALSE(Loading());
    EXPECT_EQ(others, 3);
}

}  // namespace

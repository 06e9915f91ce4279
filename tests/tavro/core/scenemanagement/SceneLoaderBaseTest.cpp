/*
 * Runs whole scene switches through the static scene loader and checks the order of their steps,
 * the fallbacks for unusable targets, the fade durations and the start from the boot scene. A
 * request returns a handler, and frames then carry the switch through darkening, offers, loading,
 * activation and clearing. Only one transition can run at a time, so a test that needs several has
 * to stop or settle the one before. The event trace and the log show what happened in between.
 */
#include "tavro/core/scenemanagement/SceneLoaderBase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/gui/WarningPanel.h"
#include "tavro/core/scenemanagement/SceneSwitchTrace.h"
#include "tavro/core/scenemanagement/TransitionHandlerMain.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::ServiceFade;
using Tavro::SceneManagement::SceneLoaderBase;
using Tavro::SceneManagement::TransitionMethod;
using Tavro::Utility::TavroDebug;
using Tavro::Utility::TavroDebugExtensions;
using TavroTests::SceneSwitchTrace;

class SceneLoaderBaseTest : public TavroTests::SceneLoaderTest {};

TEST_F(SceneLoaderBaseTest, OneDefaultSwitchAnnouncesItsStepsInOrderAndFreesTheLoaderAsTheClearingStarts) {
    // Created before the request so that the first step is recorded too.
    SceneSwitchTrace trace;
    auto handler = SceneLoaderBase::SwitchToScene("Garage");
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(Loading());
    // The request only prepares the transition; its first step comes later, while frames run.
    EXPECT_EQ(handler->GetLoadState(), Tavro::SceneManagement::TransitionHandler::loadStateWaitOfPrepare);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
    // The screen is fully dark before offers are asked and loading starts, so the change stays
    // hidden. Loading moves the progress from 0.05 to 0.95 in three steps of 0.30, and 1.00 is
    // announced only after the new scene is active.
    EXPECT_EQ(trace.events, (std::vector<std::string>{
                                "step FadeBegins",
                                "dark",
                                "obscured",
                                "step ScreenObscured",
                                "step OffersAsked",
                                "progress 0.01",
                                "step LoadStarted",
                                "progress 0.05",
                                "progress 0.35",
                                "progress 0.65",
                                "progress 0.95",
                                "active Garage",
                                "progress 1.00",
                                "step Activated",
                                "step ScreenClearing",
                                "visible",
                                "step Ended (free)",
                            }));
    EXPECT_EQ(handler->GetOfferReply(), Tavro::OfferReply::Skipped);
    EXPECT_FALSE(ServiceFade::IsCoverActive());
}

TEST_F(SceneLoaderBaseTest, ASecondRequestDuringATransitionIsRefusedWithAnErrorAndGetsTheRunningHandler) {
    auto first = SceneLoaderBase::SwitchToScene("Garage");
    auto second = SceneLoaderBase::SwitchToScene("Level_1");
    // The refused caller gets the handler of the running switch, not null, so a non-null result
    // does not mean that its own target will load.
    EXPECT_EQ(second, first);
    const char* refusal = "There is still a transition to the scene, so the next transition is impossible!";
    EXPECT_TRUE(Log().Contains(LogLevel::Error, refusal));

    // Also from inside the screen-obscured event: the first transition is still running.
    SceneLoaderBase::Handler fromListener;
    SceneLoaderBase::OnScreenObscured() += Engine::Action<>([&] { fromListener = SceneLoaderBase::SwitchToScene("Level_3"); });
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(fromListener, first);
    // One error comes from the direct second request and one from the listener.
    EXPECT_EQ(Log().Count(LogLevel::Error), 2u);
    EXPECT_EQ(ActiveScene(), "Garage");
}

TEST_F(SceneLoaderBaseTest, TargetsThatNameNoSceneAreRefusedAndNothingStarts) {
    for (const char* target : {"None", ""}) {
        // Clearing the log keeps the error of the first target from satisfying the check for the
        // second.
        Log().Clear();
        EXPECT_EQ(SceneLoaderBase::SwitchToScene(target), nullptr) << target;
        EXPECT_TRUE(Log().Contains(LogLevel::Error, "Switch to Null scene is impossible!")) << target;
        EXPECT_FALSE(Loading());
    }
    Runner().RunFrames(10);
    EXPECT_EQ(ActiveScene(), "InitScene");
    // A refused target does not even create the fade object.
    EXPECT_EQ(ServiceFade::Instance(), nullptr);
}

TEST_F(SceneLoaderBaseTest, AMissingTargetLoadsTheFirstSceneInstead) {
    auto handler = SceneLoaderBase::SwitchToScene("Level_9");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
    // The handler's target is rewritten to the scene that really loads, so it can differ from the
    // one requested.
    EXPECT_EQ(handler->GetTargetScene(), "Garage");
}

TEST_F(SceneLoaderBaseTest, WithTheFirstSceneMissingTheFirstSceneAfterTheBootSceneLoads) {
    auto settings = std::make_unique<Tavro::TavroSettingsData>();
    settings->first_scene_name = "MainMenu";
    // The settings must be replaced before the request, because the fallback looks up the first
    // scene's name there.
    Tavro::TavroSettings::ReplaceForTests(std::move(settings));
    auto handler = SceneLoaderBase::SwitchToScene("MainMenu");
    ASSERT_TRUE(RunUntilSettled());
    // MainMenu is both the target and the configured first scene, so the loader falls back once
    // more, to Garage.
    EXPECT_EQ(ActiveScene(), "Garage");
    EXPECT_EQ(handler->GetTargetScene(), "Garage");
    EXPECT_EQ(Log().Count(LogLevel::Error), 2u);  // the engine's for the scene it cannot load, and this one
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Tavro SceneLoader \u25BA First scene MainMenu are not found."));
    EXPECT_FALSE(Log().Contains(LogLevel::Warning, "WarningPanel"));
    // The fallback completes like a normal switch, with the cover fully cleared.
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
}

TEST_F(SceneLoaderBaseTest, WithNoSceneToFallBackToTheScreenStaysDarkAndTheLoaderBusy) {
    auto settings = std::make_unique<Tavro::TavroSettingsData>();
    settings->first_scene_name = "MainMenu";
    Tavro::TavroSettings::ReplaceForTests(std::move(settings));
    // With only the boot scene in the build list, the target, the configured first scene and the
    // last fallback are all unavailable.
    Engine::SceneRegistry::SetBuildList({"InitScene"});
    SceneLoaderBase::SwitchToScene("Level_9");
    Runner().RunFrames(40);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Tavro SceneLoader \u25BA First scene MainMenu are not found."));
    // The no-connection picture, above the fade (the template is missing here: the placeholder).
    ASSERT_TRUE(Tavro::WarningPanel::IsShown());
    EXPECT_TRUE(Tavro::WarningPanel::Instance()->is_empty_prefab);
    // Still loading after 40 frames, with the cover at full alpha: the transition never settles,
    // and the boot scene stays active behind it.
    EXPECT_TRUE(Loading());
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 1.0f);
    EXPECT_EQ(ActiveScene(), "InitScene");
}

TEST_F(SceneLoaderBaseTest, TransitionMethodNoneMakesBothFadesInstant) {
    struct Case {
        TransitionMethod asked;
        TransitionMethod settings;
        float expected;
    };
    // A method named in the request wins, and Default takes the one from the settings. Default
    // with None in the settings gives 0, while Tween with the same settings keeps the requested
    // 2.0.
    for (const Case& c : {Case{TransitionMethod::Default, TransitionMethod::None, 0.0f},
                          Case{TransitionMethod::None, TransitionMethod::Tween, 0.0f},
                          Case{TransitionMethod::Default, TransitionMethod::Tween, 2.0f},
                          Case{TransitionMethod::Tween, TransitionMethod::None, 2.0f}}) {
        Tavro::TavroSettings::settings().transition_method = c.settings;
        auto handler = SceneLoaderBase::SwitchToScene("Garage", c.asked, 2.0f);
        ASSERT_NE(handler, nullptr);
        EXPECT_FLOAT_EQ(handler->GetFadeInDuration(), c.expected);
        EXPECT_FLOAT_EQ(handler->GetFadeOutDuration(), c.expected);
        // Stops the pending transition, since the next request would otherwise be refused and
        // return this row's handler.
        Tavro::SceneManagement::TransitionHandler::Stop();
    }
    // Negative durations mean the settings' transition_duration.
    auto handler = SceneLoaderBase::SwitchToScene("Garage", -1.0f);
    handler->FadeOutDuration(-5.0f);
    EXPECT_FLOAT_EQ(handler->GetFadeInDuration(), 0.5f);
    EXPECT_FLOAT_EQ(handler->GetFadeOutDuration(), 0.5f);
}

TEST_F(SceneLoaderBaseTest, SceneQueriesAndTheTargetRedirect) {
    // In the boot scene the name "none" counts as active, and names are compared without regard to
    // case.
    EXPECT_TRUE(SceneLoaderBase::IsSceneActive("none"));
    EXPECT_TRUE(SceneLoaderBase::IsSceneActive("initscene"));
    EXPECT_FALSE(SceneLoaderBase::IsSceneActive("Garage"));
    // With no transition running, the target name is that of the active scene.
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "InitScene");

    SceneLoaderBase::SetTargetScene("Level_1");
    EXPECT_TRUE(Log().Contains(LogLevel::Error,
                               "Tavro SceneLoader \u25BA You can set the target scene only when switching the scene "
                               "transition."));
    auto handler = SceneLoaderBase::SwitchToScene("Garage");
    // The redirect arrives before loading has begun, so Level_1 is loaded in place of Garage.
    SceneLoaderBase::SetTargetScene("Level_1");
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "Level_1");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Level_1");
    EXPECT_FALSE(SceneLoaderBase::IsSceneActive("none"));
}

TEST_F(SceneLoaderBaseTest, AFailingProgressListenerIsLoggedAndTheOnesAfterItMissThatValue) {
    std::vector<float> before, after;
    int calls = 0;
    SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>([&](float p) { before.push_back(p); });
    // Kept in a named variable because the same action is needed again to remove it from the
    // event.
    Engine::Action<float> failing = [&](float) {
        if (++calls == 1) throw std::runtime_error("bar gone");
    };
    SceneLoaderBase::OnLoadProgressChange() += failing;
    SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>([&](float p) { after.push_back(p); });
    // The exception ends the round for 0.25, so the listener added last never sees that value,
    // while the first one already has it.
    SceneLoaderBase::ChangeLoadProgress(0.25f);
    // The failing listener is still subscribed and throws only on its first call, so 0.5 reaches
    // all three.
    SceneLoaderBase::ChangeLoadProgress(0.5f);
    EXPECT_EQ(before, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(after, (std::vector<float>{0.5f}));
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "OnLoadProgressChange"));
    SceneLoaderBase::OnLoadProgressChange() -= failing;
    SceneLoaderBase::ChangeLoadProgress(0.75f);
    // The count stays at 2 because the removed listener does not hear 0.75.
    EXPECT_EQ(calls, 2);
}

TEST_F(SceneLoaderBaseTest, FromTheBootSceneTheSwitchToTheFirstSceneIsRequestedAtTheEndOfTheFirstFrame) {
    // With this flag each event carries its frame number, as in "@2".
    SceneSwitchTrace trace(true);
    SceneLoaderBase::StaticAwake();
    EXPECT_FALSE(Loading());
    Runner().RunFrames(1);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "Garage");
    // The request exists already, but none of its steps has run.
    EXPECT_TRUE(trace.events.empty());
    // The start waits for the next drain of the main-thread queue.
    Runner().RunFrames(1);
    EXPECT_EQ(trace.events.front(), "step FadeBegins@2");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
    // 0.5 s of darkening in frames of 0.1 s, one frame without loadables, three frames of loading.
    EXPECT_TRUE(trace.Has("obscured@7"));
    EXPECT_TRUE(trace.Has("step LoadStarted@8"));
    EXPECT_TRUE(trace.Has("active Garage@12"));
    EXPECT_TRUE(trace.Has("step ScreenClearing@12"));
    // The darkening takes five frames, from 2 to 7, and the clearing that starts at frame 12 is
    // over by frame 18.
    EXPECT_EQ(trace.events.back(), "step Ended (free)@18");
}

TEST_F(SceneLoaderBaseTest, OutsideTheBootSceneTheStartUpDoesNotSwitch) {
    // The scene is changed before StaticAwake, which decides by the active scene whether to
    // request the first switch.
    Engine::SceneManager::LoadImmediately("Level_1", Engine::LoadSceneMode::Single);
    SceneLoaderBase::StaticAwake();
    // In the boot scene one frame is enough for the request, so three frames without one show that
    // none is coming.
    Runner().RunFrames(3);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(ActiveScene(), "Level_1");
}

}  // namespace

/*
 * Disturbs scene switches and fade-only transitions with stops, throwing callbacks, a paused game
 * and ads that close late, then checks that the screen ends clear and the loader can go on. A test
 * starts a transition through the loader, steps frames by hand or until settled, and reads the
 * fade alpha, the active scene and the log. The loader, fade, ads and pause state are reached
 * through static calls, so tests that loop over cases load InitScene again before each one.
 * Listeners and restart callbacks run inside the transition they watch, and several tests call
 * Stop or ask for a new transition from there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scenes/SceneRegistry.h"
#include "tavro/ads/AdsManager.h"
#include "tavro/core/Enums.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/ISceneOffer.h"
#include "tavro/core/services/PauseManager.h"
#include "tavro/custom/scenemanagement/SceneLoader.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/scenemanagement/SceneSwitchTrace.h"
#include "tavro/core/scenemanagement/TransitionHandler.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Tavro::ServiceFade;
using Tavro::SceneManagement::SceneLoaderBase;
using Tavro::SceneManagement::TransitionHandler;
using Tavro::SceneManagement::TransitionStep;

class TransitionRecoveryTest : public TavroTests::SceneLoaderTest {};

// An offer that declines every switch and whose offer scene cannot be told.
class BrokenSceneOffer : public Tavro::ISceneOffer {
public:
    bool IsEmpty() override { return false; }
    bool IsValid() override { return true; }
    int32_t priority() const override { return 1; }
    // Counting the calls lets the test prove that the offer really was asked. Since it declines,
    // the switch has to carry on to its own target.
    Tavro::OfferReply TryShow(const std::string&, const std::string&) override {
        ++asked;
        return Tavro::OfferReply::Skipped;
    }
    const Tavro::SceneNames* ScenesList() const override { return nullptr; }
    std::optional<std::string> OfferScene() const override { throw std::runtime_error("offer scene broke"); }
    int32_t asked = 0;
};

// A switch asked for as the screen becomes visible again is taken, also when the clearing takes no time.
TEST_F(TransitionRecoveryTest, TheLoaderIsFreeOnceTheScreenIsClearAgain) {
    struct Case {
        const char* name;
        float fade;
        bool stop;
    };
    // The middle row uses a fade long enough that two frames leave it still darkening when Stop is
    // called.
    for (const Case& c : {Case{"zero-length fades", 0.0f, false}, Case{"stopped while darkening", 0.5f, true},
                          Case{"default fades", -1.0f, false}}) {
        SCOPED_TRACE(c.name);
        Engine::SceneManager::LoadImmediately("InitScene", Engine::LoadSceneMode::Single);
        SceneLoaderBase::ResetForTests();
        std::vector<bool> loadingWhenEnded;
        bool requested = false;
        // The listener holds references to this pass's locals, so it must not be called once the
        // pass is over.
        SceneLoaderBase::OnTransitionStep() += [&](const TransitionHandler&, TransitionStep step) {
            if (step != TransitionStep::Ended) return;
            // The state is recorded before the next switch is asked for, so false means the loader
            // was already free when Ended was raised.
            loadingWhenEnded.push_back(Loading());
            // Level_1's own Ended comes through here too. Without this guard each end would start
            // another switch and the run would not settle.
            if (requested) return;
            requested = true;
            SceneLoaderBase::SwitchToScene("Level_1", c.fade);
        };
        SceneLoaderBase::SwitchToScene("Garage", c.fade);
        if (c.stop) {
            Runner().RunFrames(2);
            TransitionHandler::Stop();
        }
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(ActiveScene(), "Level_1");
        // One entry belongs to Garage and one to Level_1. In the stopped case the first comes from
        // the cut-off switch, so Stop has to raise Ended as well.
        EXPECT_EQ(loadingWhenEnded, (std::vector<bool>{false, false}));
        EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    }
}

TEST_F(TransitionRecoveryTest, AFailingAdCallClearsTheScreenAndFreesTheLoader) {
    int restarts = 0;
    // The first callback is the restart and the second makes the ad call. The ad call throws, yet
    // the restart must still run exactly once, and the error must reach the log.
    SceneLoaderBase::SimulateTransition([&] { ++restarts; }, [] { throw std::runtime_error("no ad layer"); });
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(restarts, 1);
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Exception, "no ad layer"));
    // The ad-visibility event no longer reaches the finished transition.
    Tavro::ADS::Core::AdsInterop::SetIsFullscreenAdVisible(false);
    // The extra frames give a late reaction to the event time to show up as a second restart.
    Runner().RunFrames(5);
    EXPECT_EQ(restarts, 1);
}

TEST_F(TransitionRecoveryTest, AnOfferThatCannotTellItsSceneIsPassedOverAndTheSwitchGoesOn) {
    auto offer = std::make_shared<BrokenSceneOffer>();
    SceneLoaderBase::AddOffer(offer);
    SceneLoaderBase::SwitchToScene("Garage");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
    // Exactly one call shows that the broken offer was neither skipped unasked nor tried again
    // after its failure.
    EXPECT_EQ(offer->asked, 1);
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    // The previous scene is the one the switch left, so the declined offer leaves no mark on the
    // history.
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "InitScene");
}

// Whatever step a transition is stopped at, from that step's own listener, the screen ends clear, the loader
// free, and the next switch runs.
TEST_F(TransitionRecoveryTest, StopFromAnyStepLeavesTheLoaderReadyForTheNextSwitch) {
    enum class Kind { Main, ViaEmpty, FadeOnly };
    for (Kind kind : {Kind::Main, Kind::ViaEmpty, Kind::FadeOnly}) {
        for (TransitionStep at : {TransitionStep::FadeBegins, TransitionStep::ScreenObscured,
                                  TransitionStep::OffersAsked, TransitionStep::LoadStarted, TransitionStep::Activated,
                                  TransitionStep::ScreenClearing}) {
            // A fade-only transition loads no scene, so the offer, load and activation steps do
            // not occur in it. That leaves 6 + 6 + 3 = 15 combinations.
            const bool reached = kind != Kind::FadeOnly || at == TransitionStep::FadeBegins ||
                                 at == TransitionStep::ScreenObscured || at == TransitionStep::ScreenClearing;
            if (!reached) continue;
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + ", " + Tavro::Enums::ToString(at));
            Engine::SceneManager::LoadImmediately("InitScene", Engine::LoadSceneMode::Single);
            SceneLoaderBase::ResetForTests();
            bool stopped = false;
            SceneLoaderBase::OnTransitionStep() += [&](const TransitionHandler& handler, TransitionStep step) {
                // The same listener also hears the follow-up switch to Level_1. Checking the
                // target keeps that switch from being stopped even if the first one never reached
                // the wanted step.
                if (step != at || stopped || handler.GetTargetScene() == "Level_1") return;
                // The flag is set before the call so that a step raised during Stop finds it set
                // and does not stop again.
                stopped = true;
                TransitionHandler::Stop();
            };
            switch (kind) {
                case Kind::Main: SceneLoaderBase::SwitchToScene("Garage"); break;
                case Kind::ViaEmpty: SceneLoaderBase::SwitchViaEmpty("Garage"); break;
                // Both callbacks are empty, so this also covers a transition that has neither a
                // restart nor an ad call to run.
                case Kind::FadeOnly: SceneLoaderBase::SimulateTransition(Engine::Action<>(), Engine::Action<>()); break;
            }
            ASSERT_TRUE(RunUntilSettled());
            // Without this check a case whose step never came would pass without having stopped
            // anything.
            EXPECT_TRUE(stopped);
            EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
            EXPECT_FALSE(ServiceFade::IsCoverActive());
            // The switch is asked for with no frame in between, so the loader has to take it
            // straight after the stopped transition has settled.
            ASSERT_NE(SceneLoaderBase::SwitchToScene("Level_1"), nullptr);
            ASSERT_TRUE(RunUntilSettled());
            EXPECT_EQ(ActiveScene(), "Level_1");
            EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
        }
    }
}

TEST_F(TransitionRecoveryTest, StopWhileActivationIsWithheldLeavesLaterLoadsFree) {
    // The load may begin but not activate, which keeps the switch waiting between those two
    // points.
    SceneLoaderBase::SwitchToScene("Garage")->AllowSceneActivation(false);
    ASSERT_TRUE(Runner().RunUntil([] { return SceneLoaderBase::GetTransitionHandler()->IsLoadActionStarted(); }, 50));
    // Further frames let the load get as far as it can without activation, so Stop meets a load
    // that is held and not one that has just begun.
    Runner().RunFrames(10);
    TransitionHandler::Stop();
    ASSERT_NE(SceneLoaderBase::SwitchToScene("Level_1"), nullptr);
    ASSERT_TRUE(RunUntilSettled());
    // The abandoned Garage load must neither keep Level_1 from activating nor become active itself
    // afterwards.
    EXPECT_EQ(ActiveScene(), "Level_1");
}

// Fades and the loading part run in real time: a paused game still switches scenes.
TEST_F(TransitionRecoveryTest, ASwitchCompletesWhileTheGameIsPaused) {
    struct Case {
        const char* name;
        bool viaEmpty;
        float animation;
    };
    for (const Case& c : {Case{"main", false, 0.0f}, Case{"via empty", true, 0.0f}, Case{"held load", false, 1.5f}}) {
        SCOPED_TRACE(c.name);
        Engine::SceneManager::LoadImmediately("InitScene", Engine::LoadSceneMode::Single);
        auto handler = c.viaEmpty ? SceneLoaderBase::SwitchViaEmpty("Garage") : SceneLoaderBase::SwitchToScene("Garage");
        // The held case keeps the loading part going for 1.5, so the pause also covers a timed
        // wait and not just the fades.
        handler->AnimationDuration(c.animation);
        // Two frames put the switch under way before the pause, so time stops in the middle of it.
        Runner().RunFrames(2);
        Tavro::PauseManager::SetPause(true);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(ActiveScene(), "Garage");
        EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
        // A scale still at zero proves that the switch finished during the pause and did not lift
        // it.
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
        // Time has to run again before the next case, which takes its first two frames unpaused.
        Tavro::PauseManager::SetPause(false);
    }
}

// A broken listener of the loader's events costs the switch nothing.
TEST_F(TransitionRecoveryTest, FailingListenersOfTheLoaderDoNotHoldTheSwitch) {
    // Each of the three events gets a listener that throws on every call, so one failure cannot
    // stand in for another.
    SceneLoaderBase::OnScreenObscured() += Engine::Action<>([] { throw std::runtime_error("obscured broke"); });
    SceneLoaderBase::OnTransitionStep() += [](const TransitionHandler&, TransitionStep) {
        throw std::runtime_error("step broke");
    };
    SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>([](float) { throw std::runtime_error("progress broke"); });
    SceneLoaderBase::SwitchToScene("Garage");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    // The logged messages prove that each listener was called and its exception caught. Without
    // them the test would also pass if the events were never raised.
    for (const char* text : {"obscured broke", "step broke", "progress broke"})
        EXPECT_TRUE(Log().Contains(Engine::LogLevel::Exception, text)) << text;
}

// A restart asked for while one runs is refused; one asked for by the restart itself runs in full.
TEST_F(TransitionRecoveryTest, ARestartFromARestartRunsAfterItAndOneDuringItIsRefused) {
    // With an interstitial ready, the restart waits behind a displayed ad, which gives the test a
    // moment when a transition is surely running.
    Tavro::AdsManager::SetInterstitialReadyForTests(true);
    int restarts = 0;
    // The function passes itself on, so it needs a name and is captured by reference. It asks for
    // another restart on its first run only, which bounds the total at two.
    std::function<void()> restart = [&] {
        if (++restarts == 1) Tavro::SceneLoader::SimulateTransition(restart);
    };
    auto first = Tavro::SceneLoader::SimulateTransition(restart);
    Runner().RunFrames(8);
    ASSERT_TRUE(Tavro::AdsManager::IsDisplayedInterstitial());
    // A refused request hands back the handler already running, and its callback is dropped.
    EXPECT_EQ(Tavro::SceneLoader::SimulateTransition(restart), first);
    Tavro::AdsManager::CloseInterstitialForTests();
    // No frame runs between closing the ad and this check, so the restart is called from within
    // the close. Its nested request has by then been accepted, with a new handler and the loader
    // busy again.
    ASSERT_EQ(restarts, 1);
    ASSERT_TRUE(Loading());
    ASSERT_NE(SceneLoaderBase::GetTransitionHandler(), first);
    // The nested restart goes through its own fade and ad and does not share those of the first.
    Runner().RunFrames(8);
    ASSERT_TRUE(Tavro::AdsManager::IsDisplayedInterstitial());
    Tavro::AdsManager::CloseInterstitialForTests();
    ASSERT_TRUE(RunUntilSettled());
    // One run is from the first request and one from the nested request. A third would mean that
    // the refused request had been queued.
    EXPECT_EQ(restarts, 2);
    EXPECT_FALSE(Tavro::AdsManager::IsDisplayedInterstitial());
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
}

TEST_F(TransitionRecoveryTest, ARestartStoppedWhileItsAdShowsIgnoresTheAdClosing) {
    Tavro::AdsManager::SetInterstitialReadyForTests(true);
    int restarts = 0;
    Tavro::SceneLoader::SimulateTransition([&] { ++restarts; });
    Runner().RunFrames(8);
    ASSERT_TRUE(Tavro::AdsManager::IsDisplayedInterstitial());
    TransitionHandler::Stop();
    // Stop acts at once: the loader is free and the screen clear before another frame runs.
    EXPECT_FALSE(Loading());
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    // The ad outlives its transition, so its closing arrives with nothing left to continue. It
    // must not call the restart or begin a new fade.
    Tavro::AdsManager::CloseInterstitialForTests();
    Runner().RunFrames(10);
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(Loading());
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
}

TEST_F(TransitionRecoveryTest, ASceneWhoseBuilderFailsStillEndsTheSwitch) {
    Engine::SceneRegistry::RegisterBuilder("Level_3", [](Engine::Scene) { throw std::runtime_error("builder broke"); });
    SceneLoaderBase::SwitchToScene("Level_3");
    ASSERT_TRUE(RunUntilSettled());
    // The scene counts as active although its builder threw, so the switch ends on its target and
    // does not fall back to the old scene.
    EXPECT_EQ(ActiveScene(), "Level_3");
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Exception, "builder broke"));
}

}  // namespace

/*
 * Runs whole scene switches through the real loader, frame by frame, and checks how a transition
 * handler moves through darkening, offers, ads, loading and clearing. Tests start a switch, step
 * the runner to a chosen moment, interfere there by withholding activation, showing an ad,
 * stopping or completing an offer, and then let the switch settle. Progress and step callbacks
 * must be attached before the switch to catch its first events. The loader, fade, ads and log are
 * shared static state, so loops over several cases reset what the case before left behind.
 */
#include "tavro/core/scenemanagement/TransitionHandler.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "tavro/ads/AdsManager.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/ISceneOffer.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/scenemanagement/SceneLoaderHooks.h"
#include "tavro/core/scenemanagement/SceneOfferExtension.h"
#include "tavro/core/scenemanagement/SceneSwitchTrace.h"
#include "tavro/custom/scenemanagement/SceneLoader.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::AdsManager;
using Tavro::OfferReply;
using Tavro::SceneLoader;
using Tavro::ServiceFade;
using Tavro::ADS::Core::AdsInterop;
using Tavro::SceneManagement::SceneLoaderBase;
using Tavro::SceneManagement::TransitionHandler;
using TavroTests::SceneSwitchTrace;

// An offer that notes each time it is asked and answers as it is told; ShownNoAds redirects the running
// transition to its offer scene when it has one.
class FakeOffer : public Tavro::ISceneOffer {
public:
    FakeOffer(int32_t priority, std::vector<int32_t>& asked, OfferReply reply = OfferReply::Skipped,
              bool throws = false, std::optional<std::string> offerScene = std::nullopt)
        : m_priority(priority), m_asked(asked), m_reply(reply), m_throws(throws), m_offerScene(std::move(offerScene)) {}
    bool IsEmpty() override { return false; }
    bool IsValid() override { return true; }
    int32_t priority() const override { return m_priority; }
    OfferReply TryShow(const std::string&, const std::string&) override {
        // Noted before the throw, so a failing offer still counts as asked.
        m_asked.push_back(m_priority);
        if (m_throws) throw std::runtime_error("offer broke");
        if (m_reply == OfferReply::ShownNoAds && m_offerScene)
            Tavro::SceneManagement::SceneLoaderHooks::SetTargetScene(*m_offerScene);
        return m_reply;
    }
    const Tavro::SceneNames* ScenesList() const override { return nullptr; }
    std::optional<std::string> OfferScene() const override { return m_offerScene; }

private:
    int32_t m_priority;
    std::vector<int32_t>& m_asked;
    OfferReply m_reply;
    bool m_throws;
    std::optional<std::string> m_offerScene;
};

class TransitionHandlerTest : public TavroTests::SceneLoaderTest {
protected:
    std::vector<float> progress;
    void RecordProgress() {
        SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>([this](float p) { progress.push_back(p); });
    }
    // The offers keep a reference to this vector and append to it as the loader asks them.
    std::vector<int32_t> asked;
};

TEST_F(TransitionHandlerTest, WithheldActivationHoldsTheProgressUntilAllowed) {
    RecordProgress();
    // Activation is withheld before any frame has run, so the load cannot finish ahead of the
    // request.
    SceneLoaderBase::SwitchToScene("Garage")->AllowSceneActivation(false);
    Runner().RunFrames(40);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(ActiveScene(), "InitScene");
    // Besides proving that progress is still reported while waiting, this guards the loop below:
    // with fewer than 20 entries the unsigned subtraction would wrap around.
    ASSERT_GT(progress.size(), 20u);
    for (size_t i = progress.size() - 20; i < progress.size(); ++i) EXPECT_FLOAT_EQ(progress[i], 0.95f) << i;
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 1.0f);

    SceneLoaderBase::GetTransitionHandler()->AllowSceneActivation();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(TransitionHandlerTest, AMinimumDurationHoldsTheLoadInRealTimeFromTheStartOfTheLoadingRoutine) {
    // Negative values mark both moments as not seen yet, so a missing first progress report is
    // caught by the assertion further down.
    double started = -1, cleared = -1;
    SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>([&](float p) {
        // 0.01 is the first progress value of a load, so it marks the start of the loading
        // routine; the time spent darkening before it is not part of the minimum duration.
        if (p == 0.01f) started = Engine::Time::RealtimeSinceStartupAsDouble();
    });
    SceneLoaderBase::OnTransitionStep() += [&](const TransitionHandler&, Tavro::SceneManagement::TransitionStep step) {
        if (step == Tavro::SceneManagement::TransitionStep::ScreenClearing)
            cleared = Engine::Time::RealtimeSinceStartupAsDouble();
    };
    Engine::Time::SetTimeScale(0.0f);  // real time, not game time
    SceneLoaderBase::SwitchToScene("Garage")->AnimationDuration(3.0f);
    ASSERT_TRUE(RunUntilSettled(400));
    ASSERT_GE(started, 0.0);
    // The small tolerance absorbs rounding in the subtraction. The upper bound leaves 0.35 s after
    // the 3 s hold for the frames until the screen starts to clear.
    EXPECT_GE(cleared - started, 3.0 - 1e-6);
    EXPECT_LT(cleared - started, 3.0 + 0.35);
}

TEST_F(TransitionHandlerTest, OffersAreAskedByPriorityUntilOneIsShownAndAFailingOneCountsAsSkipped) {
    struct Case {
        const char* name;
        OfferReply replyAt52;
        bool throwAt500;
        std::vector<int32_t> expectedAsked;
        const char* expectedScene;
    };
    // In the last row 500 throws and the other four are still asked, so the result matches the
    // first row except for the logged exception.
    const std::vector<Case> cases = {
        {"all skip", OfferReply::Skipped, false, {500, 52, 40, -200, -300}, "Garage"},
        {"shown without ads redirects", OfferReply::ShownNoAds, false, {500, 52}, "ShopScene"},
        {"throwing offer is skipped", OfferReply::Skipped, true, {500, 52, 40, -200, -300}, "Garage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case ends in ShopScene, so each case returns to InitScene. Removing by the
        // interface type takes out the offers of the previous case whatever their class.
        Engine::SceneManager::LoadImmediately("InitScene", Engine::LoadSceneMode::Single);
        Tavro::SceneManagement::SceneOfferRegistry::RemoveOffers<Tavro::ISceneOffer>();
        asked.clear();
        Log().Clear();
        for (int32_t p : {-300, 40, 500, -200, 52}) {
            OfferReply reply = p == 52 ? c.replyAt52 : OfferReply::Skipped;
            SceneLoaderBase::AddOffer(std::make_shared<FakeOffer>(p, asked, reply, p == 500 && c.throwAt500,
                                                                  p == 52 ? std::optional<std::string>("ShopScene")
                                                                          : std::nullopt));
        }
        auto handler = SceneLoaderBase::SwitchToScene("Garage");
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(asked, c.expectedAsked);
        // Only 52 ever answers anything but Skipped, so its configured reply is also the overall
        // reply the handler reports.
        EXPECT_EQ(handler->GetOfferReply(), c.replyAt52);
        EXPECT_EQ(ActiveScene(), c.expectedScene);
        EXPECT_EQ(Log().Contains(LogLevel::Exception, "offer broke"), c.throwAt500);
    }
    // The second case suspended Garage for its redirect; the plain switch after it must not leave
    // that name behind.
    EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), std::nullopt);
}

TEST_F(TransitionHandlerTest, AfterAnOfferShownWithAdsTheSwitchWaitsUntilNoFullScreenAdIsVisible) {
    SceneLoaderBase::AddOffer(std::make_shared<FakeOffer>(-300, asked, OfferReply::ShowWithAds));
    // Ranks below the offer that is shown, so it must not be asked.
    SceneLoaderBase::AddOffer(std::make_shared<FakeOffer>(-400, asked));
    Tavro::Utility::TavroDebugExtensions::SetEnabled(Tavro::Utility::TavroDebug::SceneLoader, true);
    SceneSwitchTrace trace;
    SceneLoaderBase::SwitchToScene("Garage");
    // Set before the first frame runs, so the ad is already visible when the offers are asked.
    AdsInterop::SetIsFullscreenAdVisible(true);
    Runner().RunFrames(40);
    EXPECT_EQ(asked, (std::vector<int32_t>{-300}));
    EXPECT_TRUE(trace.Has("step OffersAsked"));
    EXPECT_FALSE(trace.Has("step LoadStarted"));
    // A repeated report that the ad is visible must not be taken for the end of the wait.
    AdsInterop::SetIsFullscreenAdVisible(true);
    Runner().RunFrames(5);
    EXPECT_FALSE(trace.Has("step LoadStarted"));
    AdsInterop::SetIsFullscreenAdVisible(false);
    // No frame has run since the ad was reported hidden, so the transition continues from within
    // that call.
    EXPECT_TRUE(Log().Contains(LogLevel::Info, "Continue transition after all offers done"));
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
    // The wait has ended: later reports reach nobody.
    AdsInterop::SetIsFullscreenAdVisible(false);
    EXPECT_EQ(trace.Starting("step LoadStarted").size(), 1u);
}

TEST_F(TransitionHandlerTest, StopDuringTheDarkeningClearsAtOnceAndNothingOfTheSwitchRunsAfterIt) {
    SceneLoaderBase::AddOffer(std::make_shared<FakeOffer>(10, asked));
    SceneSwitchTrace trace;
    SceneLoaderBase::SwitchToScene("Garage");
    // Three frames end in the middle of the darkening; the assertion confirms that a fade is still
    // running when Stop is called.
    Runner().RunFrames(3);
    ASSERT_NE(ServiceFade::RunningFade(), nullptr);
    TransitionHandler::Stop();
    // Checked without stepping a frame: Stop has to free the loader and remove the cover before it
    // returns.
    EXPECT_FALSE(Loading());
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_FALSE(ServiceFade::IsCoverActive());
    // Gives any routine left over from the stopped switch time to show itself. The exact list
    // below holds no "obscured", offer or load step, so nothing of it went on.
    Runner().RunFrames(30);
    EXPECT_EQ(ActiveScene(), "InitScene");
    EXPECT_EQ(trace.events, (std::vector<std::string>{"step FadeBegins", "dark", "step ScreenClearing", "visible",
                                                      "step Ended (free)"}));
    EXPECT_TRUE(asked.empty());

    // The loader takes the next switch, and only that one runs.
    trace.events.clear();
    ASSERT_NE(SceneLoaderBase::SwitchToScene("Level_1"), nullptr);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Level_1");
    EXPECT_EQ(trace.Starting("step LoadStarted").size(), 1u);
    EXPECT_EQ(trace.Starting("obscured").size(), 1u);
    // One entry in total: the offer was asked by the second switch and not by the stopped one.
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(TransitionHandlerTest, StopBeforeTheQueuedStartKeepsTheStartFromRunning) {
    SceneSwitchTrace trace;
    auto stopped = SceneLoaderBase::SwitchToScene("Garage");
    // No frame has run since the switch was requested, so its start is still queued when it is
    // stopped.
    TransitionHandler::Stop();
    EXPECT_FALSE(Loading());
    auto next = SceneLoaderBase::SwitchToScene("Level_1");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, stopped);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Level_1");
    EXPECT_FALSE(trace.Has("active Garage"));
    // Two switches were requested but only one fade begins, so the queued start of the first was
    // dropped and not merely cut short.
    EXPECT_EQ(trace.Starting("step FadeBegins").size(), 1u);
    // The stopped handler never got past its waiting state, yet it counts as completed and is
    // refused below with an error.
    EXPECT_EQ(stopped->GetLoadState(), TransitionHandler::loadStateWaitOfPrepare);
    // A stopped handler is not taken again.
    EXPECT_EQ(SceneLoaderBase::ApplyTransition(stopped), nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "The current transition is considered completed and cannot be reused."));
}

TEST_F(TransitionHandlerTest, RestartShowsTheInterstitialWhileDarkAndRestartsAsTheScreenStartsToClearAfterItClosed) {
    AdsManager::SetInterstitialReadyForTests(true);
    struct Seen {
        float alpha;
        bool loading;
        bool adVisible;
    };
    // Filled inside the callback, because the fade and loader state at that moment is gone a few
    // frames later.
    std::optional<Seen> restart;
    SceneLoader::SimulateTransition([&] {
        restart = Seen{ServiceFade::CurrentAlpha(), Loading(), AdsManager::IsDisplayedInterstitial()};
    });
    Runner().RunFrames(8);
    EXPECT_TRUE(AdsManager::IsDisplayedInterstitial());
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 1.0f);
    // The ad stays open for 30 more frames; the restart must not happen and the loader must stay
    // busy for as long as it does.
    Runner().RunFrames(30);
    EXPECT_FALSE(restart.has_value());
    EXPECT_TRUE(Loading());

    AdsManager::CloseInterstitialForTests();
    // The restart runs within the call that closes the ad, with no frame in between. By then the
    // loader is free and the alpha lies strictly between 0 and 1, so the clearing has begun but
    // not finished.
    ASSERT_TRUE(restart.has_value());
    EXPECT_FALSE(restart->loading);
    EXPECT_FALSE(restart->adVisible);
    EXPECT_LT(restart->alpha, 1.0f);
    EXPECT_GT(restart->alpha, 0.0f);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "InitScene");
    auto colour = Cover()->GetComponent<Engine::Image>()->GetColor();
    // With the ad gone, the cover must be left opaque black: no red, green or blue, and full
    // alpha.
    EXPECT_FLOAT_EQ(colour.r + colour.g + colour.b, 0.0f);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
}

TEST_F(TransitionHandlerTest, RestartWithoutAReadyAdOrWithAnAdOnScreenOrWithoutAdsGoesOnWithoutWaiting) {
    struct Case {
        const char* name;
        bool showAds;
        bool adOnScreen;
    };
    // The interstitial is not made ready here, so no case has an ad to wait for. In the second one
    // an ad is already visible, and the transition must neither wait for it to close nor try to
    // open another.
    for (const Case& c : {Case{"no ad ready", true, false}, Case{"ad already on screen", true, true},
                          Case{"no ads asked", false, false}}) {
        SCOPED_TRACE(c.name);
        AdsInterop::SetIsFullscreenAdVisible(c.adOnScreen);
        Log().Clear();
        int restarts = 0;
        SceneLoader::SimulateTransition([&] { ++restarts; }, c.showAds);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(restarts, 1);
        EXPECT_FALSE(Log().Contains(LogLevel::Error, "Fullscreen Ad already visible"));
        // The flag is static and would otherwise carry over into the next case or test.
        AdsInterop::SetIsFullscreenAdVisible(false);
    }
}

TEST_F(TransitionHandlerTest, ViaEmptyReportsTheUnloadInTheFirstHalfAndTheLoadFromSixTenths) {
    RecordProgress();
    SceneLoaderBase::SwitchViaEmpty("Garage");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
    // The values do not simply rise: the starting 0.01 falls back to 0 for the unload, the load
    // then begins at 0.6, and 1.0 is reported twice. Comparing the sizes first keeps the indexed
    // loop within both vectors.
    std::vector<float> expected{0.01f, 0.0f, 0.6f, 0.75f, 0.9f, 1.0f, 1.0f};
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-5f) << i;
}

TEST_F(TransitionHandlerTest, AnOfferSceneShowsOverTheCurrentSceneUntilTheOfferCompletes) {
    auto offer = std::make_shared<FakeOffer>(52, asked, OfferReply::ShownNoAds, false, "ShopScene");
    SceneLoaderBase::AddOffer(offer);
    int changed = 0;
    // The callback stands for the change made in place of loading another scene, so `changed`
    // tells whether the transition got that far.
    SceneLoaderBase::SimulateTransition("restart", [&] { ++changed; });
    Runner().RunFrames(30);
    EXPECT_EQ(ActiveScene(), "ShopScene");
    // The screen is clear and the shop is active, but the transition is only paused: the loader
    // stays busy and the change has not been made.
    EXPECT_TRUE(Loading());
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_EQ(changed, 0);

    // Completing the offer resumes the paused transition instead of starting a new switch. The
    // change then runs exactly once, the shop scene is unloaded and InitScene is active again.
    Tavro::SceneManagement::SceneOfferExtension::CompleteOffer(*offer);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ActiveScene(), "InitScene");
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("ShopScene").IsValid());
}

}  // namespace

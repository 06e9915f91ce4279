/*
 * Steps a screen fade frame by frame and checks its alpha, its cover object, the receivers it
 * notifies and the moment its callback runs. Callbacks and receivers write to the same list, so
 * their relative order is part of the result. Frames last 0.1 s, which makes the alpha after each
 * one a number that can be worked out by hand. Further tests interrupt one fade with another,
 * delete or break receivers, and run without a cover template.
 */
#include "tavro/core/gui/ServiceFade.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::ServiceFade;

class ServiceFadeTest : public TavroTests::SceneSwitchTest {
protected:
    void SetUp() override {
        SceneSwitchTest::SetUp();
        auto& runner = Runner();
        runner.SetFrameTime(0.1f);
        runner.RunFrames(1);  // the last frame's real duration is 0.1 s from here on
    }
    ServiceFade::Callback Record(std::string name) {
        return [this, name] { events.push_back(name + "@" + std::to_string(ServiceFade::CurrentAlpha())); };
    }
    // Must stay above the receiver, which is built with a reference to it.
    std::vector<std::string> events;
    TavroTests::RecordingReceiver receiver{"r", events};
};

TEST_F(ServiceFadeTest, FadeToOpaqueWarnsFirstThenRisesInRealTimeAndCallsBackOnceAtOne) {
    ServiceFade::AddReceiver(&receiver);
    // Game time stands still from here on, so any progress of the fade comes from real time.
    Engine::Time::SetTimeScale(0.0f);
    // Going from 0 to 1 in 0.5 s is 2 per second, or 0.2 for a frame of 0.1 s. The first 0.2 is
    // there on return, and four more frames give 0.4, 0.6, 0.8 and 1.
    auto handle = ServiceFade::FadeScreen(1.0f, 0.5f, Record("cb"));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"r:dark"}));
    EXPECT_TRUE(ServiceFade::IsCoverActive());
    // The host runs the first step at once.
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.2f);
    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i) {
        Runner().RunFrames(1);
        alphas.push_back(ServiceFade::CurrentAlpha());
    }
    EXPECT_NEAR(alphas[0], 0.4f, 1e-5f);
    EXPECT_NEAR(alphas[1], 0.6f, 1e-5f);
    EXPECT_NEAR(alphas[2], 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(alphas[3], 1.0f);
    // Extra frames after the end would reveal a callback that runs twice.
    Runner().RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"r:dark", "cb@1.000000"}));
    EXPECT_EQ(ServiceFade::RunningFade(), nullptr);
    EXPECT_TRUE(ServiceFade::IsCoverActive());
}

TEST_F(ServiceFadeTest, FadeToClearDeactivatesTheCoverAndTellsReceiversBeforeTheCallback) {
    ServiceFade::SetAlpha(1.0f);
    // The cover is switched on by hand, so that its deactivation at the end of the fade can be
    // seen.
    Cover()->SetActive(true);
    ServiceFade::AddReceiver(&receiver);
    ServiceFade::FadeScreen(0.0f, 0.5f, [this] {
        events.push_back(std::string("cb, cover ") + (ServiceFade::IsCoverActive() ? "active" : "inactive"));
    });
    // A fade towards clear tells receivers nothing at its start; they hear of it once the screen
    // is visible.
    EXPECT_TRUE(events.empty());
    Runner().RunFrames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"r:visible", "cb, cover inactive"}));
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
}

TEST_F(ServiceFadeTest, InstantFadeBetweenTheBoundsSetsTheAlphaAloneAndCallsBackAtOnce) {
    ServiceFade::AddReceiver(&receiver);
    // A duration of zero leaves nothing to run, so the handle is empty. 0.5 reaches neither end,
    // so receivers are not told and the cover is not activated.
    auto handle = ServiceFade::FadeScreen(0.5f, 0.0f, Record("cb"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(events, (std::vector<std::string>{"cb@0.500000"}));
    EXPECT_FALSE(ServiceFade::IsCoverActive());
}

// With no distance to cover, the duration of 0.5 s does not matter: no routine is started and the
// callback has run by the time the empty handle comes back.
TEST_F(ServiceFadeTest, FadeAlreadyAtItsTargetCallsBackBeforeReturning) {
    ServiceFade::SetAlpha(1.0f);
    auto handle = ServiceFade::FadeScreen(1.0f, 0.5f, Record("cb"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(events, (std::vector<std::string>{"cb@1.000000"}));
    EXPECT_EQ(ServiceFade::RunningFade(), nullptr);
}

TEST_F(ServiceFadeTest, NewerFadeInterruptsWithAWarningRunsTheOldCallbackAndStartsFromTheCurrentAlpha) {
    ServiceFade::FadeScreen(1.0f, 1.0f, Record("first"));
    // The first step of 0.1 is taken at once, so four more frames bring the alpha to 0.5.
    Runner().RunFrames(4);
    ASSERT_NEAR(ServiceFade::CurrentAlpha(), 0.5f, 1e-5f);
    ServiceFade::FadeScreen(0.0f, 0.25f, Record("second"));
    EXPECT_TRUE(Log().Contains(LogLevel::Warning,
                               "ServieFade \u25BA The current dimming operation is interrupted to start a new one."));
    ASSERT_EQ(events.size(), 1u);
    // Just the name is compared, because the alpha reached by adding steps need not be exactly 0.5
    // in float.
    EXPECT_EQ(events[0].substr(0, 6), "first@");
    ASSERT_NE(ServiceFade::RunningFade(), nullptr);
    // The speed is the remaining distance over the duration: 0.5 in 0.25 s is 2 per second.
    EXPECT_NEAR(ServiceFade::RunningFade()->multiplier, 0.5f / 0.25f, 1e-4f);
    Runner().RunFrames(5);
    EXPECT_EQ(events.back(), "second@0.000000");
    EXPECT_EQ(events.size(), 2u);
}

// Starting the outer fade interrupts the first one, whose callback starts the nested fade. The
// outer call must then interrupt that one as well, running its callback, before its own fade
// begins. The first callback may not fire again when the nested fade starts from inside it, hence
// the count of one.
TEST_F(ServiceFadeTest, InterruptedCallbackThatStartsAFadeRunsOnceAndLeavesOnlyTheNewestCallersFade) {
    Engine::RoutineHandle nested;
    int firstCalls = 0;
    ServiceFade::FadeScreen(1.0f, 1.0f, [&] {
        ++firstCalls;
        nested = ServiceFade::FadeScreen(1.0f, 1.0f, Record("nested"));
    });
    Runner().RunFrames(2);
    auto outer = ServiceFade::FadeScreen(0.0f, 0.5f, Record("outer"));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_TRUE(outer.IsRunning());
    ASSERT_NE(ServiceFade::RunningFade(), nullptr);
    EXPECT_EQ(ServiceFade::RunningFade()->job, outer);
    Runner().RunFrames(20);
    EXPECT_EQ(firstCalls, 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, 7), "nested@");
    EXPECT_EQ(events[1], "outer@0.000000");
}

TEST_F(ServiceFadeTest, ClearColourKeepsTheTemplateColourAndAnyOtherReplacesItForThatFade) {
    auto colour = [] { return Cover()->GetComponent<Engine::Image>()->GetColor(); };
    // A colour with all parts zero means no choice of colour, so the cover keeps the one from its
    // template.
    ServiceFade::FadeScreen(1.0f, 0.0f, {}, Engine::Color(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(colour().b, kTemplateColor.b);
    ServiceFade::FadeScreen(0.0f, 0.0f, {}, Engine::Color::Red());
    EXPECT_FLOAT_EQ(colour().r, 1.0f);
    EXPECT_FLOAT_EQ(colour().b, 0.0f);
    // Red was meant for one fade; the next fade without a colour goes back to the template's.
    ServiceFade::FadeScreen(1.0f, 0.0f, {});
    EXPECT_FLOAT_EQ(colour().r, kTemplateColor.r);
    EXPECT_FLOAT_EQ(colour().g, kTemplateColor.g);
}

class ThrowingReceiver : public Tavro::IFadeCallbackReceiver {
public:
    void OnScreenBeganToGetDark() override { throw std::runtime_error("banner gone"); }
    void OnScreenBecameFullyVisible() override {}
};

TEST_F(ServiceFadeTest, ReceiversAreKeptOnceAndAFailingOneIsLoggedAndStaysRegistered) {
    ThrowingReceiver failing;
    TavroTests::RecordingReceiver other{"o", events};
    ServiceFade::AddReceiver(&failing);
    ServiceFade::AddReceiver(&receiver);
    ServiceFade::AddReceiver(&receiver);
    ServiceFade::AddReceiver(&other);
    // The failing receiver was added first, so the entries of the others prove that the round goes
    // on after an exception. "r" was added twice and is still heard once per round.
    ServiceFade::CallEventBeganToGetDark();
    ServiceFade::CallEventBeganToGetDark();
    EXPECT_EQ(events, (std::vector<std::string>{"r:dark", "o:dark", "r:dark", "o:dark"}));
    // One exception per round shows that the failing receiver was called again and had not been
    // dropped.
    EXPECT_EQ(Log().Count(LogLevel::Exception), 2u);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "ServiceFade"));
    EXPECT_EQ(ServiceFade::FindReceiver<ThrowingReceiver>(), &failing);
    // Removal goes by type, so it takes out both recording receivers, "r" and "o". The failing one
    // is still registered in the round below, but writes nothing to the list.
    ServiceFade::RemoveReceiver<TavroTests::RecordingReceiver>();
    events.clear();
    ServiceFade::CallEventBeganToGetDark();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ServiceFade::FindReceiver<TavroTests::RecordingReceiver>(), nullptr);
}

TEST_F(ServiceFadeTest, ADeletedPlainReceiverIsNeverCalledAgain) {
    auto gone = std::make_unique<TavroTests::RecordingReceiver>("gone", events);
    ServiceFade::AddReceiver(gone.get());
    ServiceFade::AddReceiver(&receiver);
    // Deleted without being removed, so the fades and the AddReceiver call below have to get past
    // its entry without calling it.
    gone.reset();
    ServiceFade::FadeScreen(1.0f, 0.0f, {});
    ServiceFade::AddReceiver(&receiver);
    ServiceFade::FadeScreen(0.0f, 0.0f, {});
    EXPECT_EQ(events, (std::vector<std::string>{"r:dark", "r:visible"}));
    EXPECT_EQ(ServiceFade::FindReceiver<TavroTests::RecordingReceiver>(), &receiver);
}

TEST_F(ServiceFadeTest, WithoutACoverOnlyTheWiderThresholdsNotifyAndTheCallbackRunsAtOnce) {
    // Set before the first fade, since that is when the cover is made.
    s_withTemplate = false;
    ServiceFade::AddReceiver(&receiver);
    struct Case {
        float target;
        std::vector<std::string> expected;
    };
    // Without a cover the alpha reads 0 throughout, and the one-second duration is skipped. 1.0
    // reports dark while 0.95 does not; 0.05 already reports visible while 0.2 does not.
    for (const Case& c : {Case{0.95f, {"cb@0.000000"}}, Case{1.0f, {"r:dark", "cb@0.000000"}},
                          Case{0.05f, {"r:visible", "cb@0.000000"}}, Case{0.2f, {"cb@0.000000"}}}) {
        events.clear();
        auto handle = ServiceFade::FadeScreen(c.target, 1.0f, Record("cb"));
        EXPECT_FALSE(handle) << c.target;
        EXPECT_EQ(events, c.expected) << c.target;
    }
    ServiceFade::ShowLoadingUI();
    EXPECT_EQ(ServiceFade::Instance(), nullptr);
}

TEST_F(ServiceFadeTest, LoadingIndicatorsFollowOnlyTheExplicitCallsAndSetAlphaEndsTheRunningFade) {
    ServiceFade::ShowLoadingUI();
    // Asking for the loading indicators does not create the cover; the fade below does, and leaves
    // both indicators off.
    EXPECT_EQ(ServiceFade::Instance(), nullptr);
    ServiceFade::FadeScreen(1.0f, 1.0f, Record("fade"));
    auto children = Cover()->Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_FALSE(children[0]->ActiveSelf());
    ServiceFade::ShowLoadingUI();
    EXPECT_TRUE(children[0]->ActiveSelf() && children[1]->ActiveSelf());
    ServiceFade::HideLoadingUI();
    EXPECT_FALSE(children[0]->ActiveSelf() || children[1]->ActiveSelf());

    ServiceFade::AddReceiver(&receiver);
    // Ends the fade and runs its callback, but the single event shows that receivers hear nothing
    // although the alpha drops to 0. The cover stays active too, unlike after a fade to clear.
    ServiceFade::SetAlpha(0.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].substr(0, 5), "fade@");
    EXPECT_EQ(ServiceFade::RunningFade(), nullptr);
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_TRUE(ServiceFade::IsCoverActive());
}

}  // namespace

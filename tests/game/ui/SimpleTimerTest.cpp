/*
 * Tests a countdown timer against a clock that moves only when a frame is played, so end times and
 * texts can be stated exactly. A test sets a span, plays the timer and runs frames up to a clock
 * time, while the fixture's lambdas note when Finished was raised and which paused flags
 * StateChanged passed. Times are measured from start, which the table tests set anew for each
 * case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/events/Action.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/SimpleTimer.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::UI::SimpleTimer;
using TimeSpan = SimpleTimer::TimeSpan;

namespace {

constexpr float kFrame = 0.1f;

// Fractions of a second are kept, as in 2.5 s; a part of a tick is cut off.
TimeSpan Seconds(double s) { return TimeSpan{static_cast<int64_t>(s * DateTime::TicksPerSecond)}; }

// Frames of 0.1 s on a local clock that moves with them.
class SimpleTimerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Clock::SetFixed(DateTime(2026, 3, 1, 12, 0, 0), 3600);
        start = Clock::Now();
        Runner().SetFrameTime(kFrame);
        auto* rt = UI::CreateObject("Timer");
        text = rt->gameObject()->AddComponent<Text>();
        timer = rt->gameObject()->AddComponent<SimpleTimer>();
        timer->m_timeLeftText = text;
        timer->Finished().Add(Action<>([this] { finishedAt.push_back(Elapsed()); }));
        timer->StateChanged().Add(Action<bool>([this](bool paused) { states.push_back(paused); }));
    }
    void TearDown() override {
        Clock::UseSystem();
        EngineTest::TearDown();
    }
    double Elapsed() const {
        // RunTo compares this with a margin of 1e-6 s, far below one frame, so rounding does not
        // add a frame.
        return static_cast<double>(Clock::Now().Ticks() - start.Ticks()) / DateTime::TicksPerSecond;
    }
    void Frame() {
        // The clock moves before the step, so the timer's update sees the new time. The other way
        // round, a text read after RunTo would lag one frame behind the clock.
        Clock::Advance(kFrame);
        Runner().Step();
    }
    // Frames until the clock reads seconds after the start.
    void RunTo(double seconds) {
        while (Elapsed() < seconds - 1e-6) Frame();
    }

    DateTime start;
    Text* text = nullptr;
    SimpleTimer* timer = nullptr;
    std::vector<double> finishedAt;
    std::vector<bool> states;
};

struct EndCase {
    std::string name;
    double span;
    std::optional<double> pauseAt;  // paused for 10 s from here
    std::optional<double> endsAt;   // none: never raises Finished
};

// A pause moves the end by its own length: 65 s, paused from 20 to 30, ends at 75. A zero span on
// an ended timer raises nothing, though the text and IsFinished read as after a normal end.
TEST_F(SimpleTimerTest, CountdownEndsOnceWhenItsTimeHasRunOut) {
    const std::vector<EndCase> cases = {
        {"65 s", 65.0, std::nullopt, 65.0},
        {"65 s, paused 10 s on the way", 65.0, 20.0, 75.0},
        {"2.5 s", 2.5, std::nullopt, 2.5},
        {"zero on an ended timer", 0.0, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start = Clock::Now();
        finishedAt.clear();
        timer->SetTime(Seconds(c.span));
        timer->Play();
        if (c.pauseAt) {
            RunTo(*c.pauseAt);
            timer->Pause();
            RunTo(*c.pauseAt + 10.0);
            timer->Play();
        }
        // This runs to 80 s in the paused case, 5 s past its end, so a second Finished would be
        // caught.
        RunTo(c.span + 15.0);
        if (c.endsAt) {
            ASSERT_EQ(finishedAt.size(), 1u);
            EXPECT_NEAR(finishedAt[0], *c.endsAt, 1e-6);
        } else {
            EXPECT_TRUE(finishedAt.empty());
        }
        EXPECT_TRUE(timer->IsFinished());
        EXPECT_EQ(text->GetText(), "00:00:00");
        timer->Pause();
    }
}

struct TextCase {
    double span, at;
    std::string expected;
};

TEST_F(SimpleTimerTest, TextShowsTheWholeSecondsLeft) {
    const std::vector<TextCase> cases = {
        {65.0, 0.0, "00:01:05"},      // shown by SetTime
        {65.0, 0.1, "00:01:04"},      // 64.9 s left, the fraction cut off
        {65.0, 64.1, "00:00:00"},     // the last second
        {3725.0, 0.0, "01:02:05"},
        {90061.0, 0.0, "01:01:01"},   // whole days are not shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " at " + std::to_string(c.at));
        start = Clock::Now();
        timer->SetTime(Seconds(c.span));
        timer->Play();
        // For 0.0 no frame is played. In the last case 90061 s is 86400 + 3600 + 60 + 1, and the
        // 86400 s of the whole day drop out.
        RunTo(c.at);
        EXPECT_EQ(text->GetText(), c.expected);
        timer->Pause();
    }
}

TEST_F(SimpleTimerTest, StateChangesAndTheEndAreRaisedOncePerChange) {
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_FALSE(timer->IsRunning());
    timer->SetTime(Seconds(30));
    EXPECT_FALSE(timer->IsFinished());
    timer->Play();
    timer->Play();
    Frame();
    timer->Pause();
    timer->Pause();
    timer->Play();
    // Play passes false and Pause true. The repeated calls add nothing, and neither does SetTime.
    EXPECT_EQ(states, (std::vector<bool>{false, true, false}));

    timer->Finish();
    timer->Finish();
    EXPECT_EQ(finishedAt.size(), 1u);
    EXPECT_EQ(text->GetText(), "00:00:00");
    // The full span is still returned, although a frame has run and the timer has been finished.
    EXPECT_EQ(timer->GetDeltaTime(), Seconds(30));
}

// The time left comes from the clock, not from a sum of frames: 65 - 11.1 = 53.9 s after the timer
// is enabled again. Adding up enabled frames alone would show 00:01:03. While disabled, the text
// keeps what was last written.
TEST_F(SimpleTimerTest, DisabledTimerKeepsFollowingTheClock) {
    timer->SetTime(Seconds(65));
    timer->Play();
    RunTo(1.0);
    timer->SetEnabled(false);
    RunTo(11.0);
    EXPECT_EQ(text->GetText(), "00:01:04");
    timer->SetEnabled(true);
    Frame();
    EXPECT_EQ(text->GetText(), "00:00:53");  // 53.9 s left
}

}  // namespace

/*
 * Drives an AdaptiveFramerate component through simulated frames and checks which target frame
 * rate and fixed time step it applies and what it logs. The governor counts frames over a window
 * of game time while a WorkLoad behaviour advances the real-time clock, and the two together give
 * the work rate that is compared with the base rates. Most tests recognise the end of a window by
 * a logged line, so the log is part of the measurement. Pause, advertisement and scene-loader
 * state is static, so the fixture resets it, and table-driven tests that run frames restart the
 * engine for each case.
 */
#include "quilo/framerate/AdaptiveFramerate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/scenemanagement/TransitionHandlerMain.h"
#include "tavro/core/services/PauseManager.h"

namespace {

using Engine::Application;
using Engine::RefreshRate;
using Engine::Time;
using Quilo::AdaptiveFramerate;

// Expected wherever a case must leave the engine's fixed step untouched.
constexpr float kDefaultFixedStep = 0.02f;
constexpr float kMultiplier = 1.1999998f;

// Stands in for a frame's work: moves the engine's real-time clock between the governor's Update and the end
// of the frame, where its stopwatch is read.
class WorkLoad : public Engine::Behaviour {
public:
    // Returns the seconds of work for the given frame number; an empty function adds nothing.
    std::function<double(int32_t frame)> work;
    void LateUpdate() override {
        // Only the real-time clock moves, so even work longer than the window leaves game time,
        // and with it the number of frames in the window, unchanged.
        if (work) Time::Mutable().realtime += work(Time::FrameCount());
    }
};

class AdaptiveFramerateTest : public TestSupport::EngineTest {
protected:
    // The base set-up runs first and the base tear-down last, with the resets of static services
    // between them. Without those resets a pause, an ad or a transition left on by one test would
    // suspend the governor in the next.
    void SetUp() override {
        EngineTest::SetUp();
        Tavro::PauseManager::ResetForTests();
        Tavro::ADS::Core::AdsInterop::ResetForTests();
        Tavro::SceneManagement::SceneLoaderBase::ResetForTests();
    }
    void TearDown() override {
        Tavro::ADS::Core::AdsInterop::SetIsFullscreenAdVisible(false);
        Tavro::PauseManager::ResetForTests();
        EngineTest::TearDown();
    }

    // Created between frames: it wakes now and starts in the next frame, so the fields can be set first.
    AdaptiveFramerate* MakeGovernor(const std::string& name = "Governor") {
        return Engine::GameObject::Create(name)->AddComponent<AdaptiveFramerate>();
    }
    // The function is stored after the component is added, which is early enough because no frame,
    // and so no LateUpdate, runs in between.
    WorkLoad* MakeWorkLoad(std::function<double(int32_t)> work) {
        auto* load = Engine::GameObject::Create("Work")->AddComponent<WorkLoad>();
        load->work = std::move(work);
        return load;
    }
    // Counts closed windows by their log line. Clearing the log therefore restarts the count, and
    // a governor whose log level hides Info messages would always read as zero here.
    size_t Evaluations() {
        size_t n = 0;
        for (const auto& e : Log().Entries())
            if (e.message.starts_with("Stats for ")) ++n;
        return n;
    }
};

// A 0.5 s window of 1/64 s frames counts 33 frames; the whole window's work is done in its first frame, so
// the measured work rate is 33 / work.
constexpr float kFrame = 1.0f / 64.0f;
// 1/64 is exact in binary, so 32 steps make exactly 0.5 s; the frame that opens the window is
// counted as well as the one that closes it, hence 33.
constexpr int kFramesPerWindow = 33;

TEST_F(AdaptiveFramerateTest, ChoosesTheTargetFrameRateAndFixedStepFromTheMeasuredWorkRate) {
    struct Case {
        const char* name;
        RefreshRate refresh;
        bool autoSelect;
        int32_t startTarget;
        bool changeFixed;
        // A rate cannot be given for zero work, since it would mean dividing by zero, so that case
        // has its own empty state.
        std::optional<double> workRate;  // none: the window's work read 0 s
        std::vector<int32_t> baseRates;  // empty: the defaults
        int32_t expectedTarget;
        float expectedFixed;
    };
    // Without auto-select, the largest base rate above the current target and strictly below the
    // work rate is chosen, then capped by the refresh rate. At 95 fps on a 60 Hz screen that is
    // 90, applied as 60; at 144 Hz, 130 fps gives 120 with no cap. Exactly 60 fps does not qualify
    // 60, and 45 fps finds nothing above 30, so the target stays.
    const Case cases[] = {
        {"auto-select takes the refresh rate, the cap holds it", {60, 1}, true, 30, false, 1000.0, {}, 60,
         kDefaultFixedStep},
        {"auto-select rounds 59.94 Hz", {60000, 1001}, true, 30, false, 1000.0, {}, 60, kDefaultFixedStep},
        {"auto-select sets the fixed step", {60, 1}, true, 30, true, 1000.0, {}, 60, kMultiplier / 60},
        {"95 fps on 60 Hz raises 30 to 60 (90 capped)", {60, 1}, false, 30, false, 95.0, {}, 60, kDefaultFixedStep},
        {"exactly 60 fps chooses nothing", {60, 1}, false, 30, false, 60.0, {}, 30, kDefaultFixedStep},
        {"60.5 fps chooses 60", {60, 1}, false, 30, false, 60.5, {}, 60, kDefaultFixedStep},
        {"90 on 60 Hz is capped to 60", {60, 1}, false, 90, false, 200.0, {}, 60, kDefaultFixedStep},
        {"no base rate between target and work rate", {60, 1}, false, 30, false, 45.0, {}, 30, kDefaultFixedStep},
        {"144 Hz takes the largest base rate below", {144, 1}, false, 30, false, 130.0, {}, 120, kDefaultFixedStep},
        {"base rates in any order", {144, 1}, false, 30, false, 100.0, {240, 90, 15, 60}, 90, kDefaultFixedStep},
        {"fixed step follows the chosen rate", {60, 1}, false, 30, true, 95.0, {}, 60, kMultiplier / 60},
        {"fixed step of the start target stays", {60, 1}, false, 30, true, 45.0, {}, 30, kMultiplier / 30},
        {"no work measured chooses nothing", {60, 1}, false, 30, false, std::nullopt, {}, 30, kDefaultFixedStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old runner goes before the engine state is reset, so that no governor of the
        // previous case survives to be the live instance. The restart also brings the frame count
        // back, on which the frame == 1 test in the work function depends.
        runner.reset();
        Engine::Application::ResetForTests();
        Engine::Platform::SetScreenRefreshRate(c.refresh);
        Log().Clear();
        auto& run = Runner();
        run.SetFrameTime(kFrame);
        auto* governor = MakeGovernor();
        governor->m_autoSelect = c.autoSelect;
        governor->m_targetFramerate = c.startTarget;
        governor->m_changeFixedTimestamp = c.changeFixed;
        governor->SetUpdatePeriod(0.5f);
        if (!c.baseRates.empty()) governor->m_baseFramerates = c.baseRates;
        // Turns the wanted rate into seconds of work: 95 fps needs 33 / 95 = 0.347 s. At 45 fps
        // the result, 0.733 s, is longer than the window itself, which does no harm because the
        // window ends by game time.
        double windowWork = c.workRate ? kFramesPerWindow / *c.workRate : 0.0;
        MakeWorkLoad([windowWork](int32_t frame) { return frame == 1 ? windowWork : 0.0; });

        // Stopping one frame short proves that the window closes on its 33rd frame and not
        // earlier, so the divisor in the work rate is known.
        run.RunFrames(kFramesPerWindow - 1);
        EXPECT_EQ(Evaluations(), 0u);
        run.RunFrames(1);
        EXPECT_TRUE(Log().Contains("Stats for 33 frames"));
        EXPECT_EQ(Application::TargetFrameRate(), c.expectedTarget);
        EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), c.expectedFixed);
    }
}

// The device keeps 16 frame records; a 10 s window at 60 fps counts about 600 frames.
TEST_F(AdaptiveFramerateTest, EveryCountedFrameCountsWhenTheDeviceKeepsFewerRecords) {
    // With 1/95 s of work in each frame, about 600 frames add up to about 6.3 s, which gives 95
    // fps and a target of 60. Counting only 16 records against that same work would give about 2.5
    // fps and leave the target at 30.
    auto* governor = MakeGovernor();
    governor->m_autoSelect = false;
    MakeWorkLoad([](int32_t) { return 1.0 / 95.0; });
    Runner().RunUntil([&] { return Evaluations() == 1; }, 700);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

// The order of the messages is checked too: the statistics come first, then the new target, then
// the fixed step derived from it.
TEST_F(AdaptiveFramerateTest, LogsTheChangesAndTheWindowsStats) {
    auto* governor = MakeGovernor();
    governor->m_autoSelect = false;
    governor->m_changeFixedTimestamp = true;
    governor->SetUpdatePeriod(0.5f);
    // A quarter second of work over 33 frames is 132 fps. The 33 frames last 33 / 64 = 0.516 s, so
    // work takes 48.48 % of it and the rest is 0.266 s. The choice of 60 follows from the cap at
    // the refresh rate.
    MakeWorkLoad([](int32_t frame) { return frame == 1 ? 0.25 : 0.0; });
    Runner().SetFrameTime(kFrame);
    Runner().RunFrames(kFramesPerWindow);

    std::vector<std::string> messages;
    for (const auto& e : Log().Entries(Engine::LogLevel::Info)) messages.push_back(e.message);
    const std::vector<std::string> expected = {
        "Stats for 33 frames (captured in: 0.516s. interval: 0.500s.):"
        "\nWork time: 0.250s. (48.48% total)"
        "\nRest time: 0.266s. (51.52% total)"
        "\nAverage work framerate: 132.000 fps"
        "\nActual average framerate: 64.000 fps",
        "Automatically changed target framerate from 30 to 60.",
        "Automatically changed fixed delta time from 0.039999995 to 0.019999998.",
    };
    EXPECT_EQ(messages, expected);
    auto entries = Log().Entries(Engine::LogLevel::Info);
    ASSERT_FALSE(entries.empty());
    // The log context carries the name of the governor's game object, as given to MakeGovernor.
    EXPECT_EQ(entries[0].context, "Governor");
}

// Auto-select is on by default, so the first frame already applies the refresh rate; -1 is the
// application's target before anything has set one. The start-up message differs from the later
// correction message by its missing full stop, which the last check holds in place.
TEST_F(AdaptiveFramerateTest, StartsOnTheRefreshRateWithAMessageWithoutFullStop) {
    MakeGovernor();
    Runner().RunFrames(1);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Info, "Automatically changed target framerate from -1 to 60"));
    EXPECT_FALSE(Log().Contains("to 60."));
}

// The log level affects messages only. The same 132 fps window as in the log test still moves the
// target to 60, but no Info entry appears, so the test counts frames instead of waiting for a
// statistics line.
TEST_F(AdaptiveFramerateTest, AWarnLevelSilencesTheGovernor) {
    auto* governor = MakeGovernor();
    governor->m_autoSelect = false;
    governor->m_logLevel = Quilo::LogLevel::Warn;
    governor->SetUpdatePeriod(0.5f);
    MakeWorkLoad([](int32_t frame) { return frame == 1 ? 0.25 : 0.0; });
    Runner().SetFrameTime(kFrame);
    Runner().RunFrames(kFramesPerWindow);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Info), 0u);
}

// The instance is claimed on waking, not on starting, so the checks straight after creation hold
// without a frame. A duplicate leaves the claim alone and is gone after the next frame; destroying
// the owner frees the claim for a later component.
TEST_F(AdaptiveFramerateTest, KeepsOneLiveInstance) {
    auto* first = MakeGovernor("First");
    first->m_autoSelect = false;
    first->m_targetFramerate = 30;
    Runner().RunFrames(1);
    ASSERT_EQ(AdaptiveFramerate::Instance(), first);

    // Auto-select stays at its default here, so a start-up choice by this duplicate would set 60.
    // That makes the 30 checked below proof that it never got that far.
    auto* second = MakeGovernor("Second");
    Engine::Ref<Engine::GameObject> secondObject(second->gameObject());
    EXPECT_EQ(AdaptiveFramerate::Instance(), first);
    Runner().RunFrames(1);
    EXPECT_FALSE(secondObject);  // destroyed its own object
    EXPECT_EQ(AdaptiveFramerate::Instance(), first);
    EXPECT_EQ(Application::TargetFrameRate(), 30);  // the duplicate's start-up choice did not run

    // The destruction is deferred, so a frame has to pass before the instance reads as null.
    Engine::Object::Destroy(first->gameObject());
    Runner().RunFrames(1);
    EXPECT_EQ(AdaptiveFramerate::Instance(), nullptr);
    auto* third = MakeGovernor("Third");
    EXPECT_EQ(AdaptiveFramerate::Instance(), third);
}

// Turning correction off leaves nothing to adjust the rate later, so the setter applies the
// refresh rate immediately, with no frame in between and even though auto-select is off. Setting
// the value it already has does nothing.
TEST_F(AdaptiveFramerateTest, SwitchingAutoCorrectOffAppliesTheRefreshRateAtOnce) {
    auto* governor = MakeGovernor();
    governor->m_autoSelect = false;
    Runner().RunFrames(1);
    ASSERT_EQ(Application::TargetFrameRate(), 30);

    governor->SetAutoCorrectOverTime(true);  // unchanged: nothing
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    governor->SetAutoCorrectOverTime(false);
    EXPECT_FALSE(governor->autoCorrectOverTime());
    EXPECT_EQ(Application::TargetFrameRate(), 60);

    // Puts the target back by hand, so that the check after switching correction on can show that
    // this direction leaves the target alone.
    Application::SetTargetFrameRate(30);
    governor->SetAutoCorrectOverTime(true);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
}

// The setter clamps instead of rejecting: 0.1 becomes 0.5, while 3.0 passes unchanged. The default
// period is 10 s.
TEST_F(AdaptiveFramerateTest, TheUpdatePeriodIsAtLeastHalfASecond) {
    auto* governor = MakeGovernor();
    EXPECT_FLOAT_EQ(governor->updatePeriod(), 10.0f);
    governor->SetUpdatePeriod(0.1f);
    EXPECT_FLOAT_EQ(governor->updatePeriod(), 0.5f);
    governor->SetUpdatePeriod(3.0f);
    EXPECT_FLOAT_EQ(governor->updatePeriod(), 3.0f);
}

// Three conditions must hold together for the target to go back to 60: auto-select on, correction
// over time off, and focus being gained, not lost. Each of the last three rows breaks one of them
// and keeps 30.
TEST_F(AdaptiveFramerateTest, GainingFocusReappliesTheRefreshRateOnlyWithoutAutoCorrect) {
    struct Case {
        bool autoSelect;
        bool autoCorrect;
        bool focused;
        int32_t expectedTarget;
    };
    const Case cases[] = {
        {true, false, true, 60},
        {true, true, true, 30},
        {false, false, true, 30},
        {true, false, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoSelect << c.autoCorrect << c.focused);
        runner.reset();
        Engine::Application::ResetForTests();
        auto* governor = MakeGovernor();
        // Starting without auto-select gives a known target of 30. The correction flag is written
        // as a field because its setter would apply the refresh rate at once when switched off.
        governor->m_autoSelect = false;
        governor->m_autoCorrectOverTime = c.autoCorrect;
        Runner().RunFrames(1);
        ASSERT_EQ(Application::TargetFrameRate(), 30);
        governor->SetAutoSelect(c.autoSelect);
        // Sets the opposite focus first so that the later call is a real change. The target is put
        // back to 30 only after this, because this call may itself gain focus and apply 60.
        Application::SetFocused(!c.focused);
        Application::SetTargetFrameRate(30);
        Application::SetFocused(c.focused);
        EXPECT_EQ(Application::TargetFrameRate(), c.expectedTarget);
    }
}

// A window opened in the first frame, at 0.25 s, would close at 10.25 s. Twenty suspended frames
// of 0.25 s push that end back by 5 s, to 15.25 s, whichever of the three causes suspended it.
TEST_F(AdaptiveFramerateTest, SuspendedTimeMovesTheWindowsEnd) {
    struct Case {
        const char* name;
        std::function<void(bool)> suspend;
        double firstEvaluationAt;  // game time
    };
    const Case cases[] = {
        {"nothing", [](bool) {}, 10.25},
        {"full-screen ad", [](bool on) { Tavro::ADS::Core::AdsInterop::SetIsFullscreenAdVisible(on); }, 15.25},
        {"pause", [](bool on) { Tavro::PauseManager::SetPause(on); }, 15.25},
        {"scene transition",
         [](bool on) {
             using namespace Tavro::SceneManagement;
             // The transition is started by handing over a handler directly, and ended by
             // resetting the loader's static state, so no scene has to be loaded.
             if (on)
                 SceneLoaderBase::ApplyTransition(std::make_shared<TransitionHandlerMain>("Level", 1.0f));
             else
                 SceneLoaderBase::ResetForTests();
         },
         15.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner.reset();
        Engine::Application::ResetForTests();
        Log().Clear();
        auto& run = Runner();
        run.SetFrameTime(0.25f);
        auto* governor = MakeGovernor();
        governor->m_autoSelect = false;
        run.RunFrames(8);  // 2 s
        c.suspend(true);
        run.RunFrames(20);  // 5 s of real time
        c.suspend(false);
        // The limit of 200 frames is 50 s of game time, far beyond the latest expected evaluation,
        // so reaching it means that no window closed.
        ASSERT_TRUE(run.RunUntil([&] { return Evaluations() == 1; }, 200));
        EXPECT_DOUBLE_EQ(Time::TimeAsDouble(), c.firstEvaluationAt);
    }
}

// The window start advances one period per evaluation, so it catches up over consecutive frames.
TEST_F(AdaptiveFramerateTest, AfterADisabledSpellEvaluationsCatchUpWithoutChoosingFromEmptyWindows) {
    struct Case {
        const char* name;
        bool adShown;
        const char* statsStart;
    };
    const Case cases[] = {
        // One frame each, whose stopwatch reads 0 on the engine's per-frame clock.
        {"counting", false, "Stats for 1 frames"},
        // No frame counted at all.
        {"during an ad", true, "Stats for 0 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner.reset();
        Engine::Application::ResetForTests();
        Log().Clear();
        auto& run = Runner();
        run.SetFrameTime(0.25f);
        auto* governor = MakeGovernor();
        governor->m_autoSelect = false;
        governor->SetUpdatePeriod(0.5f);
        // The window opened at 0.25 s and is due at 0.75 s, so disabling at 0.5 s leaves it
        // unfinished.
        run.RunFrames(2);  // the second frame's capture holds a record
        ASSERT_EQ(Application::TargetFrameRate(), 30);
        governor->SetEnabled(false);
        run.RunFrames(12);  // 3 s
        EXPECT_EQ(Evaluations(), 0u);
        // Set before the governor is enabled again, so that not even its first frame back is
        // counted in the ad case.
        Tavro::ADS::Core::AdsInterop::SetIsFullscreenAdVisible(c.adShown);
        governor->SetEnabled(true);
        // The time is now 3.75 s and the window was due at 0.75 s, a lag of 3 s. One evaluation
        // runs per frame and moves the window by a single 0.5 s period, so the governor needs
        // several frames to catch up.
        run.RunFrames(1);
        EXPECT_EQ(Evaluations(), 1u);
        run.RunFrames(1);
        EXPECT_EQ(Evaluations(), 2u);
        run.RunFrames(8);
        // The ad case sets this lower bound: suspended frames move the window along with game
        // time, so only the 0.5 s per evaluation reduces the 3 s lag, which leaves room for at
        // least six. Without the ad all ten frames are still behind.
        EXPECT_GE(Evaluations(), 6u);
        size_t matching = 0;
        for (const auto& e : Log().Entries())
            if (e.message.starts_with(c.statsStart)) ++matching;
        EXPECT_GE(matching, 2u);
        // Windows with no measured work have no usable rate, so the target must stay at 30 however
        // many of them are evaluated.
        EXPECT_EQ(Application::TargetFrameRate(), 30);
        Tavro::ADS::Core::AdsInterop::SetIsFullscreenAdVisible(false);
    }
}

}  // namespace

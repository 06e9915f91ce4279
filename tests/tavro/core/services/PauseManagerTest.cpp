/*
 * Tests how manual pauses, application pauses and full-screen ads combine into one paused state.
 * Each case drives PauseManager or the application, then checks the state, the values sent to the
 * pause listeners and the log lines. A manual pause outranks the application's own pause and
 * resume, and a visible ad hides those from the manager. The manager has to be started by
 * StaticAwake before it hears the application at all, which the set-up does.
 */
#include "tavro/core/services/PauseManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "tavro/core/AwakeStatic.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Engine::Action;
using Engine::LogLevel;
using Tavro::PauseManager;
using Tavro::ADS::Core::AdsInterop;
using Tavro::Utility::TavroDebug;
using Tavro::Utility::TavroDebugExtensions;

class PauseManagerTest : public TavroTests::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Lines() reads this channel, so it is switched on explicitly instead of relying on its
        // default.
        TavroDebugExtensions::SetEnabled(TavroDebug::SceneLoader, true);
        // This must follow the base set-up, which resets PauseManager and clears its listeners.
        PauseManager::OnPause() += Action<bool>([this](bool p) { events.push_back(p); });
        Runner();
        PauseManager::StaticAwake();
    }

    // The SceneLoader lines, without their channel tag.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const std::string tag = "Tavro SceneLoader" + std::string(TavroDebugExtensions::kArrow);
        // Other code may log at the same level, so entries without the tag are skipped and the
        // rest are cut just behind it.
        for (auto& e : Log().Entries(LogLevel::Info))
            if (e.message.find(tag) != std::string::npos) out.push_back(e.message.substr(e.message.find(tag) + tag.size()));
        return out;
    }

    // The flag, the time scale and the audio listener must change together, so a case cannot pass
    // with a half-applied pause.
    void ExpectPaused(bool paused) {
        EXPECT_EQ(PauseManager::IsPaused(), paused);
        EXPECT_EQ(Engine::Time::TimeScale(), paused ? 0.0f : 1.0f);
        EXPECT_EQ(Engine::AudioListener::IsPaused(), paused);
    }

    std::vector<bool> events;
};

TEST_F(PauseManagerTest, ApplicationPauseAndResumeApplyTheState) {
    Engine::Application::SetPaused(true);
    ExpectPaused(true);
    Engine::Application::SetPaused(false);
    ExpectPaused(false);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"App pause changed to True by OnApplicationPause",
                                                 "App pause changed to False by OnApplicationPause"}));
}

TEST_F(PauseManagerTest, AManualPauseLocksOutApplicationPausesUntilTheManualResume) {
    PauseManager::SetPause(true);
    // Neither of these two calls raises an event or writes a line, because the manual pause holds
    // the lock. The recorded values are therefore true and false from the manual calls, then true
    // from the application pause after the unlock.
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    ExpectPaused(true);
    PauseManager::SetPause(false);
    ExpectPaused(false);
    Engine::Application::SetPaused(true);
    ExpectPaused(true);
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"App pause locked", "App pause unlocked",
                                                 "App pause changed to True by OnApplicationPause"}));
}

TEST_F(PauseManagerTest, RepeatedManualCallsChangeAndLogNothingMore) {
    PauseManager::SetPause(true);
    // Setting the state it already has does nothing. The two toggles then resume and pause again,
    // which makes three changes in all.
    PauseManager::SetPause(true);
    PauseManager::TogglePause();
    PauseManager::TogglePause();
    ExpectPaused(true);
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"App pause locked", "App pause unlocked", "App pause locked"}));
}

TEST_F(PauseManagerTest, ApplicationPausesAreIgnoredWhileAFullScreenAdShows) {
    AdsInterop::SetIsFullscreenAdVisible(true);
    Engine::Application::SetPaused(true);
    ExpectPaused(false);
    // An ad blocks the application's pauses but not manual ones: this call takes effect while the
    // ad is still visible.
    PauseManager::SetPause(true);
    AdsInterop::SetIsFullscreenAdVisible(false);
    PauseManager::SetPause(false);
    AdsInterop::SetIsFullscreenAdVisible(true);
    // With the ad back and no manual lock, both application calls are dropped, so the events stay
    // at the two manual ones.
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"App pause locked", "App pause unlocked"}));
}

TEST_F(PauseManagerTest, ATimeScaleSetByOtherCodeDuringAPauseIsUndoneAtThePhysicsStep) {
    auto& runner = Runner();
    // The frame is long enough to hold a physics step once time runs, and the keeper that restores
    // the scale acts on that step.
    runner.SetFrameTime(0.05f);
    PauseManager::SetPause(true);
    runner.RunFrames(3);
    // At scale 0 no physics step comes, so the keeper waits. Scale 1 lets one step through, in
    // which it sets the scale back to 0, and fixed time then stands still again.
    Engine::Time::SetTimeScale(1.0f);
    const float fixedBefore = Engine::Time::FixedTime();
    runner.RunFrames(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_GT(Engine::Time::FixedTime(), fixedBefore);  // the one step that let the keeper in
    const float frozen = Engine::Time::FixedTime();
    runner.RunFrames(3);
    EXPECT_EQ(Engine::Time::FixedTime(), frozen);
    PauseManager::SetPause(false);
    runner.RunFrames(3);
    Engine::Time::SetTimeScale(0.5f);
    runner.RunFrames(3);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);  // the keeper ended with the resume
}

TEST_F(PauseManagerTest, TheStartUpMethodStopsWhenTheSettingsSwitchStartUpOff) {
    // The set-up has already hooked the manager to the application. That listener must go first,
    // or the pause below would still arrive through it.
    Tavro::ApplicationEventAgent::ResetForTests();
    Tavro::AwakeStatic::enabled = false;
    EXPECT_THROW(PauseManager::StaticAwake(), Tavro::AwakeStatic::SkipAwakeStatic);
    // The switch is static and would outlast this test, so it is turned on again. A failed
    // EXPECT_THROW does not leave the test, so this line is still reached.
    Tavro::AwakeStatic::enabled = true;
    Engine::Application::SetPaused(true);
    ExpectPaused(false);
}

}  // namespace

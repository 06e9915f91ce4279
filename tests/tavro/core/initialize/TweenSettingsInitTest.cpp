/*
 * Checks how tweens follow the game's pause and which tween settings are applied at start-up.
 * InitDefault connects the two sides: after it, PauseManager::SetPause(true) stops the playing
 * tweens and remembers them in PausedTweens, and SetPause(false) plays those again and drops the
 * list. The tween settings and the platform are global, so the fixture saves or resets them around
 * each test.
 */
#include "tavro/core/initialize/TweenSettingsInit.h"

#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/tween/Tweens.h"
#include "tavro/core/services/PauseManager.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Engine::Tweens;
using Tavro::PauseManager;
using Tavro::Initialize::TweenSettingsInit;

class TweenSettingsInitTest : public TavroTests::ServicesTest {
protected:
    // The three settings are saved before a test can call InitDefault, which overwrites them, and
    // TearDown puts them back for whatever runs next.
    void SetUp() override {
        ServicesTest::SetUp();
        TweenSettingsInit::ResetForTests();
        recycling = Tweens::Recycling();
        safeMode = Tweens::SafeMode();
        logLevel = Tweens::LogLevel();
        Runner();
    }
    void TearDown() override {
        Tweens::Init(recycling, safeMode, logLevel);
        TweenSettingsInit::ResetForTests();
        Engine::Platform::ResetForTests();
        ServicesTest::TearDown();
    }
    // The tween has to outlast the test, which runs two frames at most, so that a tween found not
    // playing was paused or killed and did not simply finish.
    static Engine::Tween Running() { return Tweens::Virtual(0, 1, 100, nullptr); }

    bool recycling = false;
    bool safeMode = false;
    Engine::TweenLogLevel logLevel = Engine::TweenLogLevel::Default;
};

// Of three tweens one is paused by hand first, so the pause lists only the other two, in the order
// they were made. One of these is killed during the pause, and the resume has to cope with its
// stale entry without reviving it.
TEST_F(TweenSettingsInitTest, TheResumePlaysOnlyTheTweensThePauseStopped) {
    TweenSettingsInit::InitDefault();
    Engine::Tween running = Running();
    Engine::Tween pausedBefore = Running();
    Engine::Tween other = Running();
    Runner().RunFrames(1);
    pausedBefore.Pause();
    PauseManager::SetPause(true);
    EXPECT_FALSE(running.IsPlaying());
    EXPECT_FALSE(other.IsPlaying());
    ASSERT_TRUE(TweenSettingsInit::PausedTweens());
    EXPECT_EQ(*TweenSettingsInit::PausedTweens(), (std::vector<Engine::Tween>{running, other}));
    other.Kill();
    Runner().RunFrames(1);
    PauseManager::SetPause(false);
    EXPECT_TRUE(running.IsPlaying());
    EXPECT_FALSE(pausedBefore.IsPlaying());
    // Still active but not playing: the tween paused by hand was left as it was, not killed.
    EXPECT_TRUE(pausedBefore.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(TweenSettingsInit::PausedTweens());
}

// When the pause finds nothing playing, no list is made, not even an empty one, and the resume
// must manage without it.
TEST_F(TweenSettingsInitTest, APauseThatStopsNothingKeepsNoList) {
    TweenSettingsInit::InitDefault();
    Engine::Tween pausedBefore = Running();
    pausedBefore.Pause();
    PauseManager::SetPause(true);
    EXPECT_FALSE(TweenSettingsInit::PausedTweens());
    PauseManager::SetPause(false);
    EXPECT_FALSE(pausedBefore.IsPlaying());
}

TEST_F(TweenSettingsInitTest, StartUpSettingsDependOnTheEditor) {
    // Recycling, safe mode and log level start at values that differ from the expected ones, so
    // each check below proves that InitDefault wrote the setting.
    Tweens::Init(true, false, Engine::TweenLogLevel::Default);
    TweenSettingsInit::InitDefault();
    EXPECT_FALSE(Tweens::Recycling());
    EXPECT_TRUE(Tweens::SafeMode());
    EXPECT_EQ(Tweens::LogLevel(), Engine::TweenLogLevel::ErrorsOnly);

    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Editor);
    // Setting safe mode back to false matters here, because the first half left it true and the
    // check that the editor does not touch it needs a known start.
    Tweens::Init(true, false, Engine::TweenLogLevel::Default);
    TweenSettingsInit::InitDefault();
    EXPECT_FALSE(Tweens::Recycling());
    EXPECT_FALSE(Tweens::SafeMode());  // left as it was
    EXPECT_EQ(Tweens::LogLevel(), Engine::TweenLogLevel::Verbose);
}

}  // namespace

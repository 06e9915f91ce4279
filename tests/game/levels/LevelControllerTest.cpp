/*
 * Drives a level frame by frame to check what follows a crash: a wait of two game seconds, then
 * the after-death rule that fits the mode. The fixture wires a LevelController to its player, time
 * scale, records and two counting rules, and the tests raise the player's events and read the
 * counters. Reloading or riding the wrong way cancels a pending wait. Tests run at least one frame
 * before the first crash.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/levels/AfterDeathBase.h"
#include "game/levels/LevelController.h"
#include "game/levels/TimeScaleController.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/netcode/NetworkView.h"
#include "game/vehicles/PlayerController.h"
#include "support/EngineFixture.h"
#include "tavro/core/services/PauseManager.h"

using namespace Engine;
using Game::Scripts::Levels::AfterDeathBase;
using Game::Scripts::Levels::GameType;
using Game::Scripts::Levels::LevelController;
using Game::Scripts::Levels::TimeScaleController;
using Game::Scripts::Levels::VehicleRecordsListener;
using Game::Scripts::Vehicles::PlayerController;

namespace {

class CountingAfterDeath : public AfterDeathBase {
public:
    void AfterDeadLogic() override { ++calls; }
    int calls = 0;
};

// A level with a player controller without a bike, a time-scale controller and one local after-death rule;
// frames of 1/16 s.
class LevelControllerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tavro::PauseManager::ResetForTests();
        // 1/16 is exact in binary, so 32 frames add up to exactly 2 seconds with no rounding
        // drift.
        Runner().SetFrameTime(1.0f / 16.0f);
        Application::BuildScope scope;
        auto* go = GameObject::Create("Level");
        player = go->AddComponent<PlayerController>();
        timeScale = go->AddComponent<TimeScaleController>();
        records = go->AddComponent<VehicleRecordsListener>();
        local = go->AddComponent<CountingAfterDeath>();
        online = go->AddComponent<CountingAfterDeath>();
        // The game type is what sets the two otherwise identical rules apart; local keeps the
        // default.
        online->_gameType = GameType::Infinite;
        level = go->AddComponent<LevelController>();
        level->m_playerController = player;
        level->m_timeScaleController = timeScale;
        level->m_vehicleRecordsListener = records;
        level->_afterDeathBases = {local, online};
    }
    void Crash() { player->crushed().Raise(Vector3{}); }

    PlayerController* player = nullptr;
    TimeScaleController* timeScale = nullptr;
    VehicleRecordsListener* records = nullptr;
    CountingAfterDeath* local = nullptr;
    CountingAfterDeath* online = nullptr;
    LevelController* level = nullptr;
};

TEST_F(LevelControllerTest, ACrashRunsTheLocalAfterDeathRuleTwoGameSecondsLater) {
    Runner().Step();
    Crash();
    // 31 frames are 1.9375 s, just short of the wait; two more make 2.0625 s, which leaves one
    // frame of slack past the 2 seconds.
    Runner().RunFrames(31);
    EXPECT_EQ(local->calls, 0);
    Runner().RunFrames(2);
    EXPECT_EQ(local->calls, 1);
    // Offline the online rule disables itself.
    EXPECT_EQ(online->calls, 0);
    EXPECT_FALSE(online->Enabled());
}

TEST_F(LevelControllerTest, InARoomTheLocalRuleDoesNothing) {
    // The flag is static and outlives the fixture, so it is cleared before the checks. It is set
    // ahead of the first frame, so the rules already see a room when they start.
    Game::Scripts::Netcode::NetworkView::SetInRoom(true);
    Runner().Step();
    Crash();
    Runner().RunFrames(40);
    Game::Scripts::Netcode::NetworkView::SetInRoom(false);
    EXPECT_EQ(local->calls, 0);
    EXPECT_TRUE(online->Enabled());
}

TEST_F(LevelControllerTest, UnderSlowMotionTheAfterDeathRuleWaitsTwoScaledSeconds) {
    timeScale->MultiplyTimeScale(0.5f, 100.0f);
    // Lets the slower scale take hold before the crash is timed.
    Runner().RunFrames(4);
    Crash();
    const double crashedAt = Time::TimeAsDouble();
    const int frames = Runner().FramesRun();
    ASSERT_TRUE(Runner().RunUntil([&] { return local->calls > 0; }, 200));
    EXPECT_GE(Time::TimeAsDouble() - crashedAt, 2.0 - 1e-6);
    // At half speed a frame adds 1/32 s of game time, so 2 s take 64 frames; 63 allows for one
    // frame of slack.
    EXPECT_GE(Runner().FramesRun() - frames, 63);  // about 4 real seconds
}

TEST_F(LevelControllerTest, ASecondCrashBeforeTheNextReloadStartsNoSecondRoutine) {
    Runner().Step();
    Crash();
    Runner().RunFrames(16);
    Crash();
    // 33 frames after the first crash but only 17 after the second. A restarted wait would still
    // be running and give 0 calls; a second routine would show up in the later checks.
    Runner().RunFrames(17);
    EXPECT_EQ(local->calls, 1);
    Crash();  // after the routine ended, still before a reload
    Runner().RunFrames(40);
    EXPECT_EQ(local->calls, 1);
    level->ReloadLevel();
    Crash();
    Runner().RunFrames(33);
    EXPECT_EQ(local->calls, 2);
}

TEST_F(LevelControllerTest, AReloadDuringTheWaitCancelsTheAfterDeathRule) {
    for (bool withArgument : {false, true}) {
        SCOPED_TRACE(withArgument);
        // The fixture is shared by both passes, so the second one also depends on the first reload
        // having made the level accept crashes again.
        local->calls = 0;
        Runner().Step();
        Crash();
        Runner().RunFrames(16);
        if (withArgument)
            level->ReloadLevel(false);
        else
            level->ReloadLevel();
        // 56 frames since the crash are 3.5 s, well past the point where an uncancelled rule would
        // have run.
        Runner().RunFrames(40);
        EXPECT_EQ(local->calls, 0);
    }
}

TEST_F(LevelControllerTest, RidingTheWrongWayResetsTheRunAtOnce) {
    Runner().Step();
    timeScale->MultiplyTimeScale(0.5f, 100.0f);
    timeScale->FreezeTime(true);
    records->SpeedUnityUnitsRecord = 40;
    Crash();
    player->OnBackwardMovementRecorded.Raise();
    // No frame runs between the event and these two checks, so the reset must happen inside the
    // event. The later frames show that the crash's wait was dropped as well.
    EXPECT_FALSE(timeScale->IsTimeFrozen());
    EXPECT_EQ(records->SpeedUnityUnitsRecord, 0);
    Runner().RunFrames(40);
    EXPECT_EQ(local->calls, 0);
    EXPECT_NEAR(Time::TimeScale(), 1.0f, 1e-4f);
}

}  // namespace

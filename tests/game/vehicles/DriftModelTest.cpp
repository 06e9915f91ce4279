/*
 * Checks when a drift counts, how far it turns the bike's body, what it scores and when it pays
 * out. The tests write the riding state into the bike, activate the mode and call UpdateDrift by
 * hand, so the time step and the inputs are exact. Stopping the mode turns the score into coins at
 * the level's reward controller, while failing it pays nothing. The mode can also end by itself,
 * which depends on the engine clock, so that test steps the runner too.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonFields.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"
#include "game/vehicles/DriftModel.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"

namespace {

using namespace Engine;
using Game::Scripts::Currency::CurrencyType;
using Game::Scripts::Levels::LevelController;
using Game::Scripts::Levels::LevelRewardController;
using Game::Scripts::Vehicles::DriftModel;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using Game::Scripts::Vehicles::VehicleConfigBase;

class TestBike : public SplinePlayerMotorcycle {
public:
    // Writes the fields straight into the bike, so no physics step is needed to reach a given
    // speed. Mode 1 is forward.
    void Ride(float speed, float gas, float brake, float turn, int32_t mode = 1) {
        m_speed = speed;
        m_gas = gas;
        m_brake = brake;
        m_turn = turn;
        m_automaticGearboxMode = mode;
    }
};

// A bike in forward mode at 200 m/s, full gas, full turn, its speed compensated by 1.2; the body reaches turn x 30
// degrees in one update and a degree of it scores 1 per second at full speed. Frames of 0.1 s.
class DriftModelTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.1f);
        Application::BuildScope scope;
        auto* go = GameObject::Create("Bike");
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        bike = go->AddComponent<TestBike>();
        // The compensation is set through its serialized name. The 1.2 separates compensated from
        // raw speed, so a test can tell which one a rule uses.
        Engine::JsonFields::FromJsonOverwrite(R"({"_speedCompensationValue":1.2})", config);
        bike->m_config = &config;
        bike->m_graphicsHolder = GameObject::Create("Body")->transform();
        bike->m_graphicsHolder->SetParent(go->transform(), false);
        bike->m_rigidbody = rb;
        bike->Ride(200.0f, 1.0f, 0.0f, 1.0f);
        drift = go->AddComponent<DriftModel>();
        drift->_driftSettings.MaxAngle = 30.0f;
        // 100 x 0.1 s is 10, far above 1, and the fraction is capped at the whole way, so one
        // update reaches the target angle.
        drift->_driftSettings.LerpAngleSpeed = 100.0f;
        drift->_driftSettings.DriftScoreMultiplier = 1.0f;
        drift->Initialize(bike);
        auto* level = GameObject::Create("Level");
        rewards = level->AddComponent<LevelRewardController>();
        // The drift model is never handed the reward controller; payouts reach it through the
        // level set up here.
        level->AddComponent<LevelController>()->m_rewardController = rewards;
    }
    void DriftFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The update comes before the frame, so the first one runs at time 0 and the tenth at
            // 0.9 s.
            drift->UpdateDrift(0.1f);
            Runner().RunFrames(1);
        }
    }

    VehicleConfigBase config;
    TestBike* bike = nullptr;
    DriftModel* drift = nullptr;
    LevelRewardController* rewards = nullptr;
};

TEST_F(DriftModelTest, DriftsOnlyInForwardModeWithGasTurnAndNoBrake) {
    struct Case {
        const char* what;
        float speed, gas, brake, turn;
        int32_t mode;
        bool drifting;
    };
    // The cases sit in pairs around the limits: compensated speed must exceed 10 (8.5 x 1.2 = 10.2
    // passes, 8 x 1.2 = 9.6 does not) and turn must exceed 0.3 in either direction. The brake is
    // rounded first, so half a brake still drifts.
    const Case cases[] = {
        {"brake 0.5 rounds to 0", 200, 1, 0.5f, 1, 1, true},
        {"brake 0.51 rounds to 1", 200, 1, 0.51f, 1, 1, false},
        {"compensated speed 10.2", 8.5f, 1, 0, 1, 1, true},
        {"compensated speed 9.6", 8, 1, 0, 1, 1, false},
        {"gas 0.1", 200, 0.1f, 0, 1, 1, false},
        {"turn -0.31", 200, 1, 0, -0.31f, 1, true},
        {"turn 0.3", 200, 1, 0, 0.3f, 1, false},
        {"mode off", 200, 1, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drift->ActivateDriftMode();
        bike->Ride(c.speed, c.gas, c.brake, c.turn, c.mode);
        drift->UpdateDrift(0.1f);
        EXPECT_EQ(drift->IsDrifting(), c.drifting);
    }
}

// Compensated speeds 60, 126, 210 and 480.
TEST_F(DriftModelTest, ScoreGrowsWithTheCompensatedSpeedAboveTenUpToTwoHundred) {
    struct Case {
        float speed;
        int32_t score;
    };
    // Score is angle x multiplier x seconds x speed share, the share being (compensated - 10) /
    // 190 held between 0 and 1. Raw 50 gives 60, so 50 / 190 x 30 = 7.9, rounded to 8; raw 105
    // gives 126 and 18.3, so 18. From 200 on the share is 1 and the score 30.
    const Case cases[] = {{50, 8}, {105, 18}, {175, 30}, {400, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Activation starts the score from zero; without it the cases would add up.
        drift->ActivateDriftMode();
        bike->Ride(c.speed, 1, 0, 1);
        drift->UpdateDrift(1.0f);
        EXPECT_FLOAT_EQ(drift->DriftBodyRotation(), 30.0f);
        EXPECT_EQ(drift->DriftScore(), c.score);
    }
}

TEST_F(DriftModelTest, ActivationNeedsTheRawSpeedOfTenInForwardMode) {
    struct Case {
        float speed;
        int32_t mode;
        bool can;
    };
    // 9.9 would be 11.88 after compensation and pass, so the refusal proves that the raw speed is
    // compared. Ride is called with full brake and no gas below, which do not matter here.
    const Case cases[] = {{10, 1, true}, {9.9f, 1, false}, {200, 0, false}, {200, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        bike->Ride(c.speed, 0, 1, 0, c.mode);
        EXPECT_EQ(drift->IsCanActivateDriftMode(), c.can);
    }
}

// Without drifting the rotation follows the body's local yaw; drifting moves it the shorter way by
// LerpAngleSpeed x deltaTime of the distance.
TEST_F(DriftModelTest, TheRotationTurnsTheShorterWayByAFractionOfTheDistance) {
    struct Case {
        const char* what;
        float bodyYaw, maxAngle, turn, rotation;
    };
    // The target is turn x maxAngle. From 170 to -170 the short way is +20, half of it gives 180.
    // From 340 to 20 it is +40, and half gives 360, which is not wrapped back to 0.
    const Case cases[] = {
        {"half the way from 0 to 30", 0, 30, 1, 15},
        {"half the way from 170 to -170 crosses the seam", 170, 170, -1, 180},
        {"half the way from 340 to 20 passes 0", 340, 20, 1, 360},
    };
    // 5 x 0.1 s = 0.5, so each update covers half the remaining distance.
    drift->_driftSettings.LerpAngleSpeed = 5.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drift->ActivateDriftMode();
        bike->Body()->SetLocalEulerAngles({0.0f, c.bodyYaw, 0.0f});
        // Zero turn keeps this update from drifting, so the rotation takes over the body's yaw as
        // the starting point.
        bike->Ride(200, 1, 0, 0);
        drift->UpdateDrift(0.1f);
        EXPECT_FALSE(drift->IsDrifting());
        EXPECT_NEAR(drift->DriftBodyRotation(), c.bodyYaw, 1e-3f);
        drift->_driftSettings.MaxAngle = c.maxAngle;
        bike->Ride(200, 1, 0, c.turn);
        drift->UpdateDrift(0.1f);
        EXPECT_TRUE(drift->IsDrifting());
        EXPECT_NEAR(drift->DriftBodyRotation(), c.rotation, 1e-3f);
    }
}

TEST_F(DriftModelTest, AFinishedDriftPaysItsScore) {
    drift->ActivateDriftMode();
    drift->UpdateDrift(1.0f);
    drift->StopDriftMode();
    EXPECT_FALSE(drift->IsDriftModeActive.Value());
    // 30 degrees for one second at full speed share and multiplier 1 make 30 coins.
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 30);
}

TEST_F(DriftModelTest, AFailedOrScorelessDriftPaysNothing) {
    drift->ActivateDriftMode();
    drift->UpdateDrift(1.0f);
    drift->FailedDrift();
    EXPECT_TRUE(drift->Failed());
    EXPECT_FALSE(drift->IsDriftModeActive.Value());

    drift->ActivateDriftMode();
    // Raw 10 is 12 compensated: still a drift, but 2 / 190 x 30 = 0.3 rounds to a score of 0.
    bike->Ride(10, 1, 0, 1);
    drift->UpdateDrift(1.0f);
    drift->StopDriftMode();
    // Checked after both drifts, so neither the failed nor the scoreless one has left an entry,
    // not even one of zero.
    EXPECT_TRUE(rewards->m_rewardEntries.empty());
}

TEST_F(DriftModelTest, TheModeEndsHalfASecondAfterTheLastDriftingFrame) {
    drift->ActivateDriftMode();
    DriftFrames(10);  // the last drifting update at 0.9 s
    EXPECT_TRUE(drift->IsDriftModeActive.Value());
    // No turn, so the following updates no longer drift and the waiting time starts to count.
    bike->Ride(200, 1, 0, 0);
    DriftFrames(3);  // 1.3 s
    EXPECT_TRUE(drift->IsDriftModeActive.Value());
    // These updates run at 1.3 and 1.4 s, the second one half a second after the last drifting
    // update.
    DriftFrames(2);  // 1.5 s
    EXPECT_FALSE(drift->IsDriftModeActive.Value());
    EXPECT_GT(rewards->GetAmountOfCurrency(CurrencyType::Coins), 0);
}

}  // namespace

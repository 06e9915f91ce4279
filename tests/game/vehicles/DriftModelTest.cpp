#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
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
    void Ride(float speed, float gas, float brake, float turn, int32_t mode = 1) {
        m_speed = speed;
        m_gas = gas;
        m_brake = brake;
        m_turn = turn;
        m_automaticGearboxMode = mode;
    }
};

// A bike in forward mode at 200 m/s, full gas, full turn; the body reaches turn x 30 degrees in one update and
// a degree of it scores 1 per second at full speed. Frames of 0.1 s.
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
        bike->m_config = &config;
        bike->m_rigidbody = rb;
        bike->Ride(200.0f, 1.0f, 0.0f, 1.0f);
        drift = go->AddComponent<DriftModel>();
        drift->_driftSettings.MaxAngle = 30.0f;
        drift->_driftSettings.LerpAngleSpeed = 100.0f;
        drift->_driftSettings.DriftScoreMultiplier = 1.0f;
        drift->Initialize(bike);
        auto* level = GameObject::Create("Level");
        rewards = level->AddComponent<LevelRewardController>();
        level->AddComponent<LevelController>()->m_rewardController = rewards;
    }
    void DriftFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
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
    const Case cases[] = {
        {"brake 0.5 rounds to 0", 200, 1, 0.5f, 1, 1, true},
        {"brake 0.51 rounds to 1", 200, 1, 0.51f, 1, 1, false},
        {"speed 10", 10, 1, 0, 1, 1, true},
        {"speed below 10", 9.9f, 1, 0, 1, 1, false},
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

TEST_F(DriftModelTest, ScoreGrowsWithTheSpeedAboveTenUpToTwoHundred) {
    struct Case {
        float speed;
        int32_t score;
    };
    const Case cases[] = {{10, 0}, {105, 15}, {200, 30}, {400, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        drift->ActivateDriftMode();
        bike->Ride(c.speed, 1, 0, 1);
        drift->UpdateDrift(1.0f);
        EXPECT_FLOAT_EQ(drift->DriftBodyRotation(), 30.0f);
        EXPECT_EQ(drift->DriftScore(), c.score);
    }
}

TEST_F(DriftModelTest, AFinishedDriftPaysItsScore) {
    drift->ActivateDriftMode();
    drift->UpdateDrift(1.0f);
    drift->StopDriftMode();
    EXPECT_FALSE(drift->IsDriftModeActive.Value());
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 30);
}

TEST_F(DriftModelTest, AFailedOrScorelessDriftPaysNothing) {
    drift->ActivateDriftMode();
    drift->UpdateDrift(1.0f);
    drift->FailedDrift();
    EXPECT_TRUE(drift->Failed());
    EXPECT_FALSE(drift->IsDriftModeActive.Value());

    drift->ActivateDriftMode();
    bike->Ride(10, 1, 0, 1);
    drift->UpdateDrift(1.0f);
    drift->StopDriftMode();
    EXPECT_TRUE(rewards->m_rewardEntries.empty());
}

TEST_F(DriftModelTest, TheModeEndsHalfASecondAfterTheLastDriftingFrame) {
    drift->ActivateDriftMode();
    DriftFrames(10);  // the last drifting update at 0.9 s
    EXPECT_TRUE(drift->IsDriftModeActive.Value());
    bike->Ride(200, 1, 0, 0);
    DriftFrames(3);  // 1.3 s
    EXPECT_TRUE(drift->IsDriftModeActive.Value());
    DriftFrames(2);  // 1.5 s
    EXPECT_FALSE(drift->IsDriftModeActive.Value());
    EXPECT_GT(rewards->GetAmountOfCurrency(CurrencyType::Coins), 0);
}

}  // namespace

/*
 * Checks a listener that follows a bike, keeps its best speed and drift, and passes the run's
 * coins through as a score. The fixture ties the listener to a bike whose speed the tests set by
 * hand. Speed is sampled on engine steps, drift is taken when the drift-mode flag turns false, and
 * the score is read on demand. A last test covers the separate brake force calculation in Tester.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/currency/CurrencyType.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/Tester.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/vehicles/DriftModel.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Currency::CurrencyType;
using Game::Scripts::Levels::LevelRewardController;
using Game::Scripts::Levels::Tester;
using Game::Scripts::Vehicles::DriftModel;
using Game::Scripts::Levels::VehicleRecordsListener;

namespace {

// Writes the driving state straight into the motorcycle's fields, so a test picks the exact speed
// without simulating a ride.
class SpeedBike : public Game::Scripts::Vehicles::SplinePlayerMotorcycle {
public:
    void SetSpeed(float v) { m_speed = v; }
    // Forward mode, full gas and turn: drifting at that speed.
    void Drift(float v) {
        m_speed = v;
        m_gas = 1.0f;
        m_turn = 1.0f;
        m_automaticGearboxMode = 1;
    }
};

class VehicleRecordsListenerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::BuildScope scope;
        auto* go = GameObject::Create("Bike");
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        bike = go->AddComponent<SpeedBike>();
        bike->m_rigidbody = rb;
        records = GameObject::Create("Records")->AddComponent<VehicleRecordsListener>();
        records->Initialize(bike);
    }
    SpeedBike* bike = nullptr;
    VehicleRecordsListener* records = nullptr;
};

TEST_F(VehicleRecordsListenerTest, TheSpeedRecordIsTheHighestWholeAbsoluteSpeed) {
    struct Case {
        float first, second;
        int32_t record;
    };
    // The sign and the fraction are dropped: -12.7 gives 12 and 0.99 gives 0. In the last two rows
    // a slower second step keeps 30, and a faster negative one raises 5 to 41.
    const Case cases[] = {
        {-12.7f, 0.0f, 12},
        {12.7f, 0.0f, 12},
        {0.99f, 0.0f, 0},
        {30.9f, 10.0f, 30},
        {5.0f, -41.2f, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        records->Reload();
        bike->SetSpeed(c.first);
        Runner().Step();
        bike->SetSpeed(c.second);
        Runner().Step();
        EXPECT_EQ(records->SpeedUnityUnitsRecord, c.record);
    }
}

TEST_F(VehicleRecordsListenerTest, AReloadZeroesTheSpeedAndDriftRecords) {
    bike->SetSpeed(20.0f);
    Runner().Step();
    records->DriftRecord = 300;
    // Standing still first, or the step after the reload would record 20 again.
    bike->SetSpeed(0.0f);
    records->Reload();
    EXPECT_EQ(records->SpeedUnityUnitsRecord, 0);
    EXPECT_EQ(records->DriftRecord, 0);
    Runner().Step();
    EXPECT_EQ(records->SpeedUnityUnitsRecord, 0);
}

TEST_F(VehicleRecordsListenerTest, TheScoreRecordIsTheRunsCoinsReadLive) {
    EXPECT_EQ(records->ScoreRecord(), 0);  // no reward controller
    auto* rewards = GameObject::Create("Rewards")->AddComponent<LevelRewardController>();
    records->_levelRewardController = rewards;
    EXPECT_EQ(records->ScoreRecord(), 0);
    rewards->AddRewardIgnoreMultiplier(CurrencyType::Coins, 40, false);
    // No step or reload runs between the reward and the read, so the value cannot be a copy taken
    // earlier.
    EXPECT_EQ(records->ScoreRecord(), 40);
    rewards->AddRewardIgnoreMultiplier(CurrencyType::Coins, 2, false);
    EXPECT_EQ(records->ScoreRecord(), 42);
}

TEST_F(VehicleRecordsListenerTest, TheDriftRecordKeepsTheBestScoreOfDriftsThatDidNotFail) {
    auto* drift = bike->gameObject()->AddComponent<DriftModel>();
    drift->_driftSettings.MaxAngle = 30.0f;
    drift->_driftSettings.LerpAngleSpeed = 100.0f;
    drift->_driftSettings.DriftScoreMultiplier = 1.0f;
    drift->Initialize(bike);
    // The component is already on the bike's object, but the listener goes by the bike's
    // DriftModel field, which is still unset.
    records->IsDriftModeActive_OnValueChanged(false);
    EXPECT_EQ(records->DriftRecord, 0);  // the bike has no drift model yet
    bike->DriftModel = drift;
    // Starts a new drift and advances it by 0.1 s per frame without engine steps. Activation has
    // to clear the score, or the 3-frame drift below would add to the best one.
    auto driftFor = [&](int frames) {
        drift->ActivateDriftMode();
        bike->Drift(200.0f);
        for (int i = 0; i < frames; ++i) drift->UpdateDrift(0.1f);
    };
    driftFor(10);  // 30 degrees held for 1 s at full speed
    ASSERT_GT(drift->DriftScore(), 0);
    const int32_t best = drift->DriftScore();
    records->IsDriftModeActive_OnValueChanged(true);
    EXPECT_EQ(records->DriftRecord, 0);  // only the end of a drift counts
    records->IsDriftModeActive_OnValueChanged(false);
    EXPECT_EQ(records->DriftRecord, best);
    driftFor(3);
    records->IsDriftModeActive_OnValueChanged(false);
    EXPECT_EQ(records->DriftRecord, best);  // a smaller drift keeps the best
    // Two seconds would beat the 1 s best, so only the failure can keep the record unchanged.
    driftFor(20);
    drift->FailedDrift();
    records->IsDriftModeActive_OnValueChanged(false);
    EXPECT_EQ(records->DriftRecord, best);  // a failed drift counts for nothing
}

TEST(TesterTest, BrakeForceFromDistancesAndSpeeds) {
    Tester defaults;
    EXPECT_FLOAT_EQ(defaults.Evaluate(), 0.025f);
    Tester equal;
    equal.m_speedBack = equal.m_speedFront;
    // Stores the result in m_brakeForce; equal front and back speeds give 1.
    equal.OnValidate();
    EXPECT_FLOAT_EQ(equal.m_brakeForce, 1.0f);
}

}  // namespace

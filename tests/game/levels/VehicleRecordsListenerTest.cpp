#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/Tester.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Levels::Tester;
using Game::Scripts::Levels::VehicleRecordsListener;

namespace {

class SpeedBike : public Game::Scripts::Vehicles::SplinePlayerMotorcycle {
public:
    void SetSpeed(float v) { m_speed = v; }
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
    bike->SetSpeed(0.0f);
    records->Reload();
    EXPECT_EQ(records->SpeedUnityUnitsRecord, 0);
    EXPECT_EQ(records->DriftRecord, 0);
    Runner().Step();
    EXPECT_EQ(records->SpeedUnityUnitsRecord, 0);
}

TEST(TesterTest, BrakeForceFromDistancesAndSpeeds) {
    Tester defaults;
    EXPECT_FLOAT_EQ(defaults.Evaluate(), 0.025f);
    Tester equal;
    equal.m_speedBack = equal.m_speedFront;
    equal.OnValidate();
    EXPECT_FLOAT_EQ(equal.m_brakeForce, 1.0f);
}

}  // namespace

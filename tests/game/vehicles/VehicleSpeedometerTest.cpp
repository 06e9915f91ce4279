/*
 * Checks how a speedometer turns a vehicle's speed and engine speed into what it shows. The
 * fixture holds one vehicle whose speed and rpm a test sets directly; each case adds a dial to the
 * same object, runs a frame and reads the recorded values or the needle angles. The dial is
 * destroyed at the end of its case, so the next one starts with a single new dial on the vehicle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/VehicleSpeedometerAnalog.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Common::SpeedUnits;
using Game::Scripts::Vehicles::Vehicle;
using Game::Scripts::Vehicles::VehicleConfigBase;
using Game::Scripts::Vehicles::VehicleSpeedometer;
using Game::Scripts::Vehicles::VehicleSpeedometerAnalog;

namespace {

class DialVehicle : public Vehicle {
public:
    float rpm() const override { return m_rpmValue; }
    void SetSpeed(float metresPerSecond) { m_speed = metresPerSecond; }
    float m_rpmValue = 0.0f;
};

// Keeps the values the base class hands to its two update hooks, so a test sees the converted
// speed without a needle or text in between.
class RecordingSpeedometer : public VehicleSpeedometer {
public:
    std::vector<float> speeds;
    std::vector<float> rpms;

protected:
    void UpdateSpeed(float speed) override { speeds.push_back(speed); }
    void UpdateRPM(float rpm) override { rpms.push_back(rpm); }
};

class VehicleSpeedometerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.1f);
        Application::BuildScope scope;
        go = GameObject::Create("Bike");
        vehicle = go->AddComponent<DialVehicle>();
        // The vehicle holds a plain pointer, so the config is a fixture member and outlives the
        // test body and TearDown.
        vehicle->m_config = &config;
    }
    VehicleConfigBase config;  // redline 7000
    GameObject* go = nullptr;
    DialVehicle* vehicle = nullptr;
};

TEST_F(VehicleSpeedometerTest, ShowsWholeDisplayUnitsAndPassesTheEngineSpeed) {
    struct Case {
        SpeedUnits units;
        bool absolute;
        float speed;
        float shown;
    };
    // 10 m/s is 36 km/h or 22.37 mph, shown as 22 without the fraction. EngineUnit gives the same
    // number as MPH, and the sign survives only when the absolute flag is off.
    const Case cases[] = {
        {SpeedUnits::KPH, true, 10.0f, 36.0f},   {SpeedUnits::MPH, true, 10.0f, 22.0f},
        {SpeedUnits::EngineUnit, true, 10.0f, 22.0f}, {SpeedUnits::KPH, true, -10.0f, 36.0f},
        {SpeedUnits::KPH, false, -10.0f, -36.0f},
    };
    for (const Case& c : cases) {
        RecordingSpeedometer* dial = nullptr;
        {
            Application::BuildScope scope;
            dial = go->AddComponent<RecordingSpeedometer>();
            dial->_selectedSpeedUnits = c.units;
            dial->m_absoluteValue = c.absolute;
        }
        vehicle->SetSpeed(c.speed);
        vehicle->m_rpmValue = 4321.0f;
        Runner().RunFrames(1);
        // Stops the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(dial->speeds.empty());
        EXPECT_EQ(dial->speeds.back(), c.shown) << static_cast<int>(c.units) << " " << c.speed;
        EXPECT_EQ(dial->rpms.back(), 4321.0f);
        Object::DestroyImmediate(dial);
    }
}

TEST_F(VehicleSpeedometerTest, TheRpmNeedleAtTheRedlineReachesItsMaximumWhateverTheMaxRpm) {
    for (float maxRpm : {0.0f, 3000.0f, 7000.0f, 12000.0f}) {  // 0: left unset
        VehicleSpeedometerAnalog* dial = nullptr;
        Transform* needle = nullptr;
        Transform* speedNeedle = nullptr;
        {
            Application::BuildScope scope;
            needle = GameObject::Create("Rpm")->transform();
            speedNeedle = GameObject::Create("Speed")->transform();
            dial = go->AddComponent<VehicleSpeedometerAnalog>();
            dial->_rpmTransform = needle;
            dial->_speedArrow = speedNeedle;
            dial->_minAngle = 10.0f;
            dial->_maxAngle = 110.0f;
            dial->_maxSpeed = 72.0f;
            dial->_minAngleRPM = 20.0f;
            dial->_maxAngleRPM = 200.0f;
            // The needle's range ends at the config's redline, not here: with 12000 as the end,
            // 7000 rpm would stop at 125 degrees instead of 200.
            dial->_maxRPM = maxRpm;
        }
        vehicle->m_rpmValue = config.redlineRPM();
        // Half of the speed range gives 10 + 0.5 * (110 - 10) = 60 degrees.
        vehicle->SetSpeed(10.0f);  // 36 of 72
        Runner().RunFrames(1);
        EXPECT_NEAR(needle->LocalEulerAngles().z, 200.0f, 1e-3f) << maxRpm;
        EXPECT_NEAR(speedNeedle->LocalEulerAngles().z, 60.0f, 1e-3f) << maxRpm;
        // 3500 of 7000 rpm gives 20 + 0.5 * (200 - 20) = 110 degrees.
        vehicle->m_rpmValue = config.redlineRPM() / 2.0f;
        Runner().RunFrames(1);
        EXPECT_NEAR(needle->LocalEulerAngles().z, 110.0f, 1e-3f) << maxRpm;
        Object::DestroyImmediate(dial);
    }
}

}  // namespace

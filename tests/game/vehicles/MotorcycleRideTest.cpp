/*
 * Rides a complete motorcycle through the real physics: it settles on its suspension, accelerates
 * through the gears along a circular path and brakes to a stop. SetUp builds the ground, the path,
 * the bike with two wheels and a Rider that feeds the bike its path and time steps. The test then
 * only sets gas and brake and lets Ride run the frames. Ride also watches the lean, so a fall ends
 * the test at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/spline/VertexPath.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/Wheel.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Vehicles::GearboxGear;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using Game::Scripts::Vehicles::VehicleConfigBase;
using Game::Scripts::Vehicles::Wheel;

namespace {

// Steps the bike as the player controller does: the path and physics in every physics step, the visuals every
// frame.
class Rider : public Behaviour {
public:
    // A negative order puts the Rider ahead of behaviours with the default order, so the bike has
    // been stepped before they run.
    static constexpr int kExecutionOrder = -100;
    SplinePlayerMotorcycle* bike = nullptr;
    VertexPath* path = nullptr;
    void FixedUpdate() override {
        // The path is sampled first, so that the physics step works with the position on the path
        // of this same step.
        bike->SamplePath(path);
        bike->UpdatePhysics(Time::FixedDeltaTime());
    }
    void Update() override { bike->Simulate(Time::DeltaTime()); }
};

// A 15 kg bike on two wheels on a flat ground, at the start of a looped path of radius 150 heading +Z.
// Its gear table has down-shift speeds below where each up-shift lands.
class MotorcycleRideTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One frame lasts exactly one physics step, so counting frames in Ride counts physics
        // steps as well.
        Runner().SetFrameTime(Time::FixedDeltaTime());
        // Each row holds ratio, down-shift speed and up-shift speed. A shift scales the engine
        // speed by the quotient of the ratios: from 3.337 to 2.313 at 3000 it lands at about 2080,
        // above that gear's down-shift at 1500. Were it to land below, the gearbox would shift
        // straight back, so keep this when changing the numbers.
        config.m_gears = {
            {-3.5f, 0.0f, 7000.0f},     {0.0f, 0.0f, 0.0f},         {3.337f, 0.0f, 3000.0f},
            {2.313f, 1500.0f, 4500.0f}, {1.718f, 2500.0f, 5500.0f}, {1.391f, 3000.0f, 5500.0f},
            {1.185f, 3500.0f, 6000.0f}, {1.0f, 4000.0f, 7000.0f},
        };
        std::vector<Vector3> points;
        for (int i = 0; i < 128; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / 128.0f;
            // Subtracting 150 from x moves the circle's first point to the origin, where the bike
            // stands. A lap is about 942 m.
            points.push_back({150.0f * std::cos(a) - 150.0f, 0.0f, 150.0f * std::sin(a)});
        }
        path = VertexPath(points, true);

        Application::BuildScope scope;
        for (int i = -5; i <= 5; ++i) {  // tiles: the wheel probes miss a single box kilometres wide
            for (int j = -5; j <= 5; ++j) {
                auto* ground = GameObject::Create("ground");
                const float x = 200.0f * static_cast<float>(i);
                // The tiles are 1 high and centred at -0.5, so their top lies at height 0. Eleven
                // by eleven of them reach 1100 m to each side, well beyond the circle.
                ground->transform()->SetPosition({x, -0.5f, 200.0f * static_cast<float>(j)});
                ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
            }
        }

        auto* go = GameObject::Create("bike");
        go->transform()->SetPosition({0, 0.75f, 0});
        go->AddComponent<BoxCollider>()->SetSize({0.3f, 0.5f, 1.6f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(15.0f);
        bike = go->AddComponent<SplinePlayerMotorcycle>();
        bike->m_config = &config;
        bike->m_rigidbody = rb;
        // Children are parented without keeping their world position, then placed relative to the
        // bike.
        auto node = [&](const char* name, const Vector3& at) {
            auto* child = GameObject::Create(name);
            child->transform()->SetParent(go->transform(), false);
            child->transform()->SetLocalPosition(at);
            return child;
        };
        bike->m_graphicsHolder = node("body", {})->transform();
        // The wheels differ only in place and role: the front one steers, the rear one drives and
        // both brake.
        for (bool front : {true, false}) {
            auto* mount = node(front ? "front" : "rear", {0, -0.2f, front ? 0.6f : -0.6f});
            if (front) bike->m_frontAxileHolder = mount->transform();
            else bike->m_rearAxileHolder = mount->transform();
            auto* collider = mount->AddComponent<WheelCollider>();
            collider->SetRadius(0.3f);
            collider->SetMass(2.0f);
            collider->SetSuspensionDistance(0.2f);
            collider->SetSuspensionSpring({3000.0f, 300.0f, 0.5f});
            auto* wheel = mount->AddComponent<Wheel>();
            // Radius and mass are given to the collider and to the Wheel separately; keep the two
            // pairs equal.
            wheel->m_collider = collider;
            wheel->m_radius = 0.3f;
            wheel->m_mass = 2.0f;
            wheel->m_turnInfluence = front ? 1.0f : 0.0f;
            wheel->m_brakeInfluence = 1.0f;
            wheel->m_isMotored = !front;
            bike->m_wheels.emplace_back(wheel);
        }
        auto* rider = go->AddComponent<Rider>();
        // The Rider uses both pointers unchecked in its first step, so they are set before any
        // frame runs. The path is a fixture member and outlives it.
        rider->bike = bike;
        rider->path = &path;
    }

    // Runs for that many seconds; false once the bike's up axis leaned more than 30 degrees.
    bool Ride(float seconds) {
        const int frames = static_cast<int>(seconds / Time::FixedDeltaTime());
        for (int i = 0; i < frames; ++i) {
            Runner().RunFrames(1);
            const Vector3 up = bike->m_rigidbody->Rotation() * Vector3::Up();
            // The height of the turned up axis is the cosine of the lean, so below about 0.866 the
            // bike leans more than 30 degrees, whichever way it tips.
            if (up.y < std::cos(30.0f * Mathf::Deg2Rad)) return false;
        }
        return true;
    }

    VehicleConfigBase config;
    VertexPath path;
    SplinePlayerMotorcycle* bike = nullptr;
};

TEST_F(MotorcycleRideTest, FullGasShiftsUpBrakingStopsItAndItStaysUpright) {
    bike->SetAutomaticGearboxMode(1);
    ASSERT_TRUE(Ride(1.0f));  // settles on its suspension in first gear
    EXPECT_TRUE(bike->IsGrounded());
    EXPECT_EQ(bike->currentGear(), 1);

    bike->SetBrake(0.0f);
    bike->SetGas(1.0f);
    ASSERT_TRUE(Ride(5.0f));
    // Compared with the speed 25 s later, this shows that the bike keeps gaining speed after the
    // first shifts and does not hang in a low gear.
    const float early = bike->speed();
    ASSERT_TRUE(Ride(25.0f));
    EXPECT_GE(bike->currentGear(), 3);
    EXPECT_GT(bike->speed(), early + 1.0f);
    EXPECT_GT(bike->PassedDistanceMeters(), 50.0f);
    EXPECT_GT(bike->pathDistance(), 0.0f);

    bike->SetGas(0.0f);
    bike->SetBrake(1.0f);
    // The brake is held for almost as long as the bike accelerated, then the speed must be near
    // zero in either direction, so braking may not push it backwards.
    ASSERT_TRUE(Ride(29.0f));
    EXPECT_NEAR(bike->speed(), 0.0f, 0.1f);
    // Hard braking alone must not count as a crash.
    EXPECT_FALSE(bike->Crushed());
}

}  // namespace

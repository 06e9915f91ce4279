/*
 * Tests the test road scene, the motorcycle templates and the scripted ride that drives them
 * without a window. A scene test loads the road through the fixture, finds the path and the bike
 * in it, and steps the runner. For the rides a script is loaded and attached to the running scene,
 * and then the report and the bike's own position are checked. Lane keeping is measured as the
 * sideways distance from the path along its normal, where the lane ridden has its centre at -1.75
 * m.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ride/HeadlessRide.h"
#include "content/road/RoadBuilder.h"
#include "content/scenes/TestRoadScene.h"
#include "content/templates/MotorcycleTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scenes/SceneManager.h"
#include "engine/spline/PathHolder.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/Wheel.h"
#include "content/support/RoadSceneFixture.h"

namespace {

using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using Engine::Vector3;

class TestRoadSceneTest : public ContentTests::RoadSceneTest {
protected:
    // The chosen bike is kept outside the fixture and would outlive a test, so it is set back to
    // Bike_1, the one the scene test expects to find.
    void TearDown() override {
        Content::TestRoad::SetBike("Bike_1");
        RoadSceneTest::TearDown();
    }
    void LoadTestRoad() { LoadRoadScene(Content::TestRoad::kSceneName); }
};

TEST_F(TestRoadSceneTest, TheSceneHoldsTheRoadPathAndTheBikeOnTheSecondLane) {
    LoadTestRoad();
    auto* road = Find<Engine::PathHolder>();
    auto* bike = Find<SplinePlayerMotorcycle>();
    ASSERT_NE(road, nullptr);
    ASSERT_NE(bike, nullptr);
    auto* controller = Find<Game::Scripts::Vehicles::PlayerController>();
    ASSERT_NE(controller, nullptr);
    // Addresses are compared because the controller and the bike have to use the road's own path
    // and not a copy of it.
    EXPECT_EQ(controller->m_path, &road->Path());
    EXPECT_EQ(controller->splinePlayerMotorcycle(), bike);
    EXPECT_EQ(bike->path(), &road->Path());
    EXPECT_EQ(bike->gameObject()->Name(), "Bike_1(Clone)");
    ASSERT_NE(bike->m_config, nullptr);
    EXPECT_EQ(bike->m_config->stringId(), "Bike_1");
    // Lane indexes count from 0, so index 1 of a default layout is the second lane from the left.
    const Vector3 start = Content::Road::PointOnRoad(road->Path(), 0.0f, Content::Road::LaneOffset({}, 1));
    EXPECT_LT(Vector3::Distance(bike->transform()->Position(), start), 0.2f);
    Runner().RunSeconds(2.0f);  // settles on its wheels, upright, where it was put
    EXPECT_TRUE(bike->IsGrounded());
    EXPECT_EQ(bike->currentGear(), 1);  // the controller's automatic gearbox engaged first
    EXPECT_GT(bike->transform()->Up().y, 0.98f);
    EXPECT_LT(Vector3::Distance(bike->transform()->Position(), start), 0.5f);
}

TEST_F(TestRoadSceneTest, EveryBikeTemplateCarriesItsConfigWheelsAndBodyAndTheyRiseInPower) {
    // Starting from zero, the first bike needs some power and a top speed above zero, and each
    // later name in the list has to beat the one before it in both. The list's order is therefore
    // part of what is tested.
    float lastPower = 0, lastTop = 0;
    ASSERT_GE(Content::MotorcycleNames().size(), 4u);
    for (const char* name : Content::MotorcycleNames()) {
        SCOPED_TRACE(name);
        auto* bike = Engine::Resources::Instantiate(name);
        ASSERT_NE(bike, nullptr);
        auto* moto = bike->GetComponent<SplinePlayerMotorcycle>();
        ASSERT_NE(moto, nullptr);
        ASSERT_NE(moto->m_config, nullptr);
        const auto& config = *moto->m_config;
        EXPECT_EQ(config.stringId(), name);
        EXPECT_EQ(moto->m_rigidbody, bike->GetComponent<Engine::Rigidbody>());
        EXPECT_EQ(bike->GetComponentsInChildren<Game::Scripts::Vehicles::Wheel>().size(), 2u);
        ASSERT_EQ(moto->wheelCount(), 2);
        // Wheel 0 steers and isn't driven, wheel 1 is driven; the order of the wheels matters
        // here.
        EXPECT_FALSE(moto->GetWheel(0)->IsMotored());
        EXPECT_NE(moto->GetWheel(0)->TurnInfluence(), 0.0f);
        EXPECT_TRUE(moto->GetWheel(1)->IsMotored());
        EXPECT_NE(moto->GetWheel(0)->collider(), nullptr);
        EXPECT_NE(moto->GetWheel(1)->collider(), nullptr);
        // The look's nodes carry no collider: the motorcycle rolls and yaws them.
        for (auto* node : {moto->Body(), moto->m_frontAxileHolder, moto->m_rearAxileHolder}) {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->gameObject()->GetComponentInChildren<Engine::Collider>(), nullptr);
        }
        EXPECT_EQ(config.gearCount(), 8);  // reverse, neutral and six forward gears
        const Game::Scripts::Vehicles::GearboxGear* gear = nullptr;
        // The gear comes back through the second argument, so the result is asserted before the
        // pointer is used.
        ASSERT_TRUE(config.GetGear(1, gear));
        EXPECT_GT(gear->ratio(), 1.0f);
        EXPECT_GT(config.basePower(), lastPower);
        EXPECT_GT(config.MaxSpeedLimit(), lastTop);
        lastPower = config.basePower();
        lastTop = config.MaxSpeedLimit();
        // Destroyed at once and not at the end of a frame, as no frame runs in this loop and the
        // bikes would pile up.
        Engine::Object::DestroyImmediate(bike);
    }
    // After the loop this holds the last bike's limit, which is also the highest, since the values
    // rise strictly.
    EXPECT_NEAR(lastTop, 300.0f, 1.0f);
}

TEST_F(TestRoadSceneTest, AShortScriptedRideMovesTheBikeForwardAlongTheRoad) {
    LoadTestRoad();
    Content::Ride::HeadlessRide ride;
    std::string error;
    // The gas is held while the follow command steers for an offset of 1.75 m to the left of the
    // path, the lane the bike starts on.
    ASSERT_TRUE(ride.LoadScript("0 key UpArrow down\n0 follow -1.75\n", error)) << error;
    ASSERT_TRUE(ride.Attach());
    Runner().RunSeconds(10.0f);
    const auto report = ride.Report();
    EXPECT_GT(report.distance, 100.0f);
    EXPECT_GT(report.topSpeedKmh, 60.0f);
    EXPECT_FALSE(report.crashed);
    // Second gear has to turn up in the record, so the automatic gearbox shifted up during the
    // ride.
    EXPECT_GE(report.gears.count(2), 1u);
    auto* road = Find<Engine::PathHolder>();
    auto* bike = Find<SplinePlayerMotorcycle>();
    const auto& path = road->Path();
    const Vector3 p = bike->transform()->Position();
    const float d = path.GetClosestDistanceAlongPath(p).distance;
    // Still inside its lane, 3.5 m wide around -1.75.
    EXPECT_NEAR(Vector3::Dot(p - path.GetPointAtDistance(d), path.GetNormalAtDistance(d)), -1.75f, 1.75f);
    // The spaces are part of the text searched for, so a change to the column layout of Describe
    // breaks this check.
    EXPECT_NE(ride.Describe().find("crashed:       no"), std::string::npos);
}

TEST_F(TestRoadSceneTest, AFullGasRideHoldsItsLaneUpToTopSpeed) {
    LoadTestRoad();
    Content::Ride::HeadlessRide ride;
    std::string error;
    ASSERT_TRUE(ride.LoadScript("0 key UpArrow down\n0 follow -1.75\n", error)) << error;
    ASSERT_TRUE(ride.Attach());
    const auto& path = Find<Engine::PathHolder>()->Path();
    auto* bike = Find<SplinePlayerMotorcycle>();
    float worst = 0.0f;
    for (int frame = 0; frame < 1500; ++frame) {  // 30 s: up to top speed on the straight and into the bend
        Runner().Step();
        Vector3 p = bike->transform()->Position();
        const float d = path.FastClosestDistance(p).distance;
        Vector3 off = p - path.GetPointAtDistance(d);
        // Height is taken out, so that the bike's body riding above the path doesn't count as
        // drifting on a banked or sloping stretch.
        off.y = 0.0f;
        // Adding 1.75 moves the zero to the lane's centre: a bike at -2.25 is 0.5 m off. The worst
        // value of the whole ride is kept, so a short swerve can't hide behind a good finish.
        worst = std::max(worst, std::fabs(Vector3::Dot(off, path.GetNormalAtDistance(d)) + 1.75f));
    }
    EXPECT_GT(ride.Report().topSpeedKmh, 175.0f);
    EXPECT_FALSE(ride.Report().crashed);
    EXPECT_LT(worst, 1.75f) << "off the lane by up to " << worst << " m";  // inside its own lane throughout
}

// No scene is loaded here, so Attach has to refuse, and Describe must still answer for a ride that
// was never attached.
TEST_F(TestRoadSceneTest, ARideAttachesOnlyToASceneWithARoadAndABike) {
    Content::Ride::HeadlessRide ride;
    EXPECT_FALSE(ride.Attach());
    EXPECT_NE(ride.Describe().find("none"), std::string::npos);
}

}  // namespace

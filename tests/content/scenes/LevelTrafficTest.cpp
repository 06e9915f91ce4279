#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ride/HeadlessRide.h"
#include "content/ride/RideRecorder.h"
#include "content/road/RoadBuilder.h"
#include "content/scenes/LevelRoads.h"
#include "content/scenes/LevelTraffic.h"
#include "content/support/RaceSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/traffic/BotController.h"
#include "game/traffic/RoadLayout.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficVehicle.h"

namespace {

using Content::Levels::LevelRoad;
using Game::Scripts::Traffic::BotController;
using Game::Scripts::Traffic::RoadLane;
using Game::Scripts::Traffic::TrafficController;

// A direction's lanes from its outer edge inwards: forward lanes from the right, reversed lanes from the left.
std::vector<RoadLane> OuterToInner(const Game::Scripts::Traffic::RoadLayout& layout, bool reversed) {
    std::vector<RoadLane> lanes;
    for (const RoadLane& lane : layout.m_lanes)
        if (lane.reversed == reversed) lanes.push_back(lane);
    if (!reversed) std::reverse(lanes.begin(), lanes.end());
    return lanes;
}

// Every map's traffic drives on its road's lanes: a two-way road has the layout as built and one with every lane
// along the path, a one-way road only the latter; each direction's lanes get faster toward its inner lane.
TEST(LevelTrafficTest, EveryMapHasItsLanesWithSpeedsRisingInward) {
    for (const LevelRoad& level : Content::Levels::LevelRoads()) {
        SCOPED_TRACE(level.sceneName);
        const auto layouts = Content::Levels::TrafficLayouts(level);
        const bool twoWay = level.layout.reversedLaneCount > 0;
        ASSERT_EQ(layouts.size(), twoWay ? 2u : 1u);
        EXPECT_EQ(layouts.front()->Reversed(), twoWay);
        EXPECT_FALSE(layouts.back()->Reversed());
        for (const auto& layout : layouts) {
            ASSERT_EQ(layout->laneCount(), level.layout.laneCount);
            EXPECT_FLOAT_EQ(layout->roadWidth(), static_cast<float>(level.layout.laneCount) * level.layout.laneWidth);
            for (int32_t i = 0; i < layout->laneCount(); ++i) {
                const RoadLane& lane = layout->m_lanes[static_cast<size_t>(i)];
                EXPECT_EQ(lane.index, i);
                EXPECT_FLOAT_EQ(lane.offsetFromCenter, Content::Road::LaneOffset(level.layout, i));
                EXPECT_GT(lane.speedRange.x, 30.0f);
                EXPECT_LT(lane.speedRange.x, lane.speedRange.y);
            }
            for (bool reversed : {false, true}) {
                const auto lanes = OuterToInner(*layout, reversed);
                for (size_t i = 1; i < lanes.size(); ++i) EXPECT_GT(lanes[i].speedRange.x, lanes[i - 1].speedRange.x);
            }
        }
        const int32_t reversedLanes = static_cast<int32_t>(OuterToInner(*layouts.front(), true).size());
        EXPECT_EQ(reversedLanes, level.layout.reversedLaneCount);
    }
}

// The one-way city's leftmost lane is its fastest, the two-way highway's its slowest.
TEST(LevelTrafficTest, TheCitysFastestLaneIsSlowerThanTheHighwaysSlowest) {
    auto leftmost = [](const char* scene) {
        return Content::Levels::TrafficLayouts(*Content::Levels::FindLevelRoad(scene)).front()->m_lanes.front().speedRange;
    };
    EXPECT_LT(leftmost("Level_2").y, leftmost("Level_3").x);
}

class LevelTrafficRaceTest : public ContentTests::RaceSceneTest {
protected:
    TrafficController* Traffic() { return Find<TrafficController>(); }
    // Every active bot drives on a lane of the chosen layout, at the road's height, its vehicle on.
    void ExpectActiveBotsOnTheirLanes() {
        TrafficController* traffic = Traffic();
        const auto& path = *traffic->path();
        for (int32_t i = 0; i < traffic->activeBotCount(); ++i) {
            BotController* bot = traffic->botInstances()[static_cast<size_t>(i)].Get();
            ASSERT_NE(bot, nullptr);
            auto* car = bot->vehicle();
            ASSERT_NE(car, nullptr);
            EXPECT_TRUE(bot->Enabled() && car->Enabled());
            SCOPED_TRACE(bot->gameObject()->Name() + " at " + std::to_string(car->pathDistance()));
            const RoadLane lane = traffic->roadLayout()->GetNearestLane(bot->GetCalculateRoadOffset());
            ASSERT_TRUE(lane.IsValid());
            EXPECT_NEAR(bot->GetCalculateRoadOffset(), lane.offsetFromCenter, 0.6f * lane.width);
            const auto onPath = path.FastClosestDistance(car->transform()->Position());
            EXPECT_NEAR(car->transform()->Position().y, path.GetPointAtDistance(onPath.distance).y, 0.5f);
        }
        EXPECT_EQ(Content::Ride::ActiveBots(), traffic->activeBotCount());  // what the ride report counts
    }
};

class LevelTrafficStartTest : public LevelTrafficRaceTest, public ::testing::WithParamInterface<int> {};

// Each map starts its race with a full pool of cars built from the listed templates, the first of them placed on
// the lanes ahead of the bike, and nothing logged as an error.
TEST_P(LevelTrafficStartTest, TheRaceStartsWithItsTrafficOnTheLanes) {
    const LevelRoad& level = Content::Levels::LevelRoads()[static_cast<size_t>(GetParam())];
    BootSystems(true);
    StartRace(level.sceneName);
    TrafficController* traffic = Traffic();
    ASSERT_NE(traffic, nullptr);
    ASSERT_TRUE(traffic->IsInitialized());
    EXPECT_EQ((*log)->Count(Engine::LogLevel::Error) + (*log)->Count(Engine::LogLevel::Exception), 0u);
    ASSERT_NE(traffic->roadLayout(), nullptr);
    EXPECT_FALSE(traffic->roadLayout()->Reversed());  // the race settings' default: no oncoming traffic
    EXPECT_EQ(static_cast<int32_t>(traffic->botInstances().size()), traffic->scaledBotAmountPerPlayer());
    EXPECT_GT(traffic->activeBotCount(), 0);
    ExpectActiveBotsOnTheirLanes();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTrafficStartTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(Content::Levels::LevelRoads()[static_cast<size_t>(param.param)].sceneName);
                         });

// With reversed traffic chosen, a two-way map's left lanes carry cars driving against the path.
TEST_F(LevelTrafficRaceTest, ReversedTrafficDrivesTheLeftLanesAgainstThePath) {
    BootSystems(true);
    progress->RaceSettings.ReversedTraffic = true;
    StartRace("Level_1");
    TrafficController* traffic = Traffic();
    ASSERT_TRUE(traffic->roadLayout()->Reversed());
    Runner().RunSeconds(5.0f);
    int32_t oncoming = 0;
    for (int32_t i = 0; i < traffic->activeBotCount(); ++i) {
        auto* car = traffic->botInstances()[static_cast<size_t>(i)]->vehicle();
        if (car->directionMultiplier() > 0.0f) continue;
        ++oncoming;
        EXPECT_TRUE(car->currentLane().reversed);
        EXPECT_LT(car->centerOffset(), 0.0f);
    }
    EXPECT_GT(oncoming, 0);
    ExpectActiveBotsOnTheirLanes();
}

// Two minutes of the scripted rider on the first map (kept from crashing, so the run's ramp is never reset):
// the cars stay on their lanes, their number rises with the ramp, and passing them pays.
TEST_F(LevelTrafficRaceTest, TwoMinutesOfRidingThroughTheRampingTraffic) {
    BootSystems(true);
    StartRace("Level_1");
    bike->_GOD = true;
    Content::Ride::HeadlessRide ride;
    std::string error;
    ASSERT_TRUE(ride.LoadScript("0 key UpArrow down\n0 follow 1.75 5.25\n", error)) << error;
    ASSERT_TRUE(ride.Attach());
    for (int32_t second = 10; second <= 120; second += 10) {
        Runner().RunSeconds(10.0f);
        SCOPED_TRACE(second);
        ExpectActiveBotsOnTheirLanes();
    }
    const auto report = ride.Report();
    ASSERT_TRUE(report.traffic.has_value());
    const auto& samples = report.traffic->activeBots;
    ASSERT_GE(samples.size(), 11u);
    EXPECT_EQ(samples[0].seconds, 10);
    EXPECT_GT(samples[0].activeBots, 0);
    int32_t late = 0;
    for (size_t i = 9; i < samples.size(); ++i) late = std::max(late, samples[i].activeBots);
    EXPECT_GT(late, samples[0].activeBots);
    EXPECT_GT(report.traffic->overtakes, 0);
    EXPECT_GT(report.traffic->overtakeCoins, 0);
    EXPECT_TRUE(report.traffic->crashCause.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/road/RoadBuilder.h"
#include "content/scenes/LevelRoads.h"
#include "content/scenes/LevelTraffic.h"
#include "game/traffic/RoadLayout.h"

namespace {

using Content::Levels::LevelRoad;
using Game::Scripts::Traffic::RoadLane;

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

}  // namespace

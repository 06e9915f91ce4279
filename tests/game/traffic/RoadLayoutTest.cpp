/*
 * Checks the lane table of a road layout on its own, with no scene or frames. The tests fill the
 * lane list directly and call OnValidate, which rewrites the indices and measures the width,
 * before they ask for lanes by index, neighbour, offset or chance. A lookup that finds nothing is
 * expected to hand back the shared invalid lane, so those cases compare whole lanes and not just
 * the index.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/traffic/RoadLayout.h"

using Game::Scripts::Traffic::RoadLane;
using Game::Scripts::Traffic::RoadLayout;

namespace {

// The index starts at -1, so an index of 0 or more in a test was written by the edit hook.
RoadLane Lane(float offset, float width = 3.5f, bool reversed = false) {
    return RoadLane{-1, offset, width, {40.0f, 90.0f}, reversed};
}

// Two lanes against the path on the left, two along it on the right, indices rewritten by the edit hook.
void FourLanes(RoadLayout& layout) {
    layout.m_lanes = {Lane(-5.25f, 3.5f, true), Lane(-1.75f, 3.5f, true), Lane(1.75f), Lane(5.25f)};
    layout.OnValidate();
}

// Exact float comparison is enough because the lanes compared hold the same stored numbers with no
// arithmetic in between.
bool SameLane(const RoadLane& a, const RoadLane& b) {
    return a.index == b.index && a.offsetFromCenter == b.offsetFromCenter && a.width == b.width &&
           a.speedRange == b.speedRange && a.reversed == b.reversed;
}

// The width runs from the leftmost edge to the rightmost one and is no sum of widths. In "unequal
// widths" the lanes cover 1 to 5 and -3 to -1, so the road is 5 - (-3) = 8 m wide, although the
// widths add up to 6.
TEST(RoadLayoutTest, EditingRewritesIndicesAndMeasuresTheRoadBetweenOutermostEdges) {
    struct Case {
        const char* name;
        std::vector<RoadLane> lanes;
        float width;
    };
    const Case cases[] = {
        {"no lanes", {}, 0.0f},
        {"one lane", {Lane(0.0f, 3.0f)}, 3.0f},
        {"symmetric", {Lane(-1.75f), Lane(1.75f)}, 7.0f},
        {"unequal widths", {Lane(3.0f, 4.0f), Lane(-2.0f, 2.0f)}, 8.0f},
        {"a wide inner lane holds both edges", {Lane(0.0f, 10.0f), Lane(2.0f, 1.0f)}, 10.0f},
        {"all to one side", {Lane(4.0f, 2.0f), Lane(7.0f, 2.0f)}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoadLayout layout;
        layout.m_lanes = c.lanes;
        // A wrong index set beforehand shows that the hook overwrites whatever is there, not only
        // -1.
        if (!layout.m_lanes.empty()) layout.m_lanes.front().index = 7;
        layout.OnValidate();
        EXPECT_FLOAT_EQ(layout.roadWidth(), c.width);
        EXPECT_EQ(layout.laneCount(), static_cast<int32_t>(c.lanes.size()));
        for (int32_t i = 0; i < layout.laneCount(); ++i) EXPECT_EQ(layout.m_lanes[static_cast<size_t>(i)].index, i);
    }
}

// OnValidate is not called here: the answer has to follow the lanes' flags as they are at the
// moment of the call.
TEST(RoadLayoutTest, ReversedWhenAnyLaneRunsAgainstThePath) {
    RoadLayout layout;
    EXPECT_FALSE(layout.Reversed());
    layout.m_lanes = {Lane(-1.75f), Lane(1.75f)};
    EXPECT_FALSE(layout.Reversed());
    layout.m_lanes.back().reversed = true;
    EXPECT_TRUE(layout.Reversed());
}

TEST(RoadLayoutTest, GetLaneInsideTheTableOnly) {
    RoadLayout layout;
    FourLanes(layout);
    for (int32_t index : {0, 3}) {
        RoadLane lane;
        EXPECT_TRUE(layout.GetLane(index, lane));
        EXPECT_TRUE(SameLane(lane, layout.m_lanes[static_cast<size_t>(index)]));
    }
    for (int32_t index : {-1, 4}) {
        // The out lane starts with real values, so a failed lookup that left it untouched would
        // not pass the comparison below.
        RoadLane lane = Lane(1.0f);
        EXPECT_FALSE(layout.GetLane(index, lane));
        EXPECT_FALSE(lane.IsValid());
        EXPECT_TRUE(SameLane(lane, RoadLayout::InvalidLane));
    }
}

TEST(RoadLayoutTest, NeighboursAreTheAdjacentIndicesOrInvalid) {
    RoadLayout layout;
    FourLanes(layout);
    struct Case {
        RoadLane lane;
        int32_t left;
        int32_t right;
    };
    // The invalid lane must be turned away before its index is used: -1 + 1 would give 0, a real
    // lane. Index 6 lies past the four lanes and has no neighbours either.
    const Case cases[] = {
        {layout.m_lanes[0], -1, 1},
        {layout.m_lanes[1], 0, 2},
        {layout.m_lanes[3], 2, -1},
        {RoadLayout::InvalidLane, -1, -1},
        {RoadLane{6, 0.0f, 0.0f, {}, false}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane.index);
        RoadLane left = Lane(9.0f), right = Lane(9.0f);
        layout.GetNeighborLanes(c.lane, left, right);
        EXPECT_EQ(left.index, c.left);
        EXPECT_EQ(right.index, c.right);
        if (c.left < 0) {
            EXPECT_TRUE(SameLane(left, RoadLayout::InvalidLane));
        }
        if (c.right < 0) {
            EXPECT_TRUE(SameLane(right, RoadLayout::InvalidLane));
        }
    }
    RoadLane left, right;
    // With an empty table even index 0 has nothing on either side.
    RoadLayout().GetNeighborLanes(RoadLane{0, 0.0f, 0.0f, {}, false}, left, right);
    EXPECT_FALSE(left.IsValid());
    EXPECT_FALSE(right.IsValid());
}

TEST(RoadLayoutTest, NearestLaneByOffsetFirstOnATie) {
    RoadLayout layout;
    FourLanes(layout);
    struct Case {
        float offset;
        int32_t index;
    };
    // Offset 0 is 1.75 m from lanes 1 and 2, and the lower index wins; 3.5 is the same tie between
    // 2 and 3. At 3.6 lane 3 is nearer, 1.65 m against 1.85. Offsets off the road fall to the
    // outermost lane.
    const Case cases[] = {{-100.0f, 0}, {-1.0f, 1}, {0.0f, 1}, {2.0f, 2}, {3.5f, 2}, {3.6f, 3}, {100.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(layout.GetNearestLane(c.offset).index, c.index);
    }
    EXPECT_TRUE(SameLane(RoadLayout().GetNearestLane(0.0f), RoadLayout::InvalidLane));
}

TEST(RoadLayoutTest, RandomLanesComeFromTheTableAndTheAskedDirection) {
    RoadLayout layout;
    FourLanes(layout);
    std::set<int32_t> any, reversed, along;
    // Two hundred draws make it practically certain that each eligible lane turns up, so the sets
    // below can be compared exactly.
    for (int i = 0; i < 200; ++i) {
        RoadLane lane;
        ASSERT_TRUE(layout.GetRandomLane(lane));
        any.insert(lane.index);
        ASSERT_TRUE(layout.GetRandomLane(true, lane));
        EXPECT_TRUE(lane.reversed);
        reversed.insert(lane.index);
        ASSERT_TRUE(layout.GetRandomLane(false, lane));
        EXPECT_FALSE(lane.reversed);
        along.insert(lane.index);
    }
    EXPECT_EQ(any, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(reversed, (std::set<int32_t>{0, 1}));
    EXPECT_EQ(along, (std::set<int32_t>{2, 3}));

    RoadLayout oneWay;
    oneWay.m_lanes = {Lane(-1.75f), Lane(1.75f)};
    oneWay.OnValidate();
    // Starts from a real lane to show that a failed draw overwrites it.
    RoadLane lane = oneWay.m_lanes[0];
    EXPECT_FALSE(oneWay.GetRandomLane(true, lane));
    EXPECT_TRUE(SameLane(lane, RoadLayout::InvalidLane));
    lane = oneWay.m_lanes[0];
    EXPECT_FALSE(RoadLayout().GetRandomLane(lane));
    EXPECT_TRUE(SameLane(lane, RoadLayout::InvalidLane));
}

}  // namespace

#include "content/scenes/LevelTraffic.h"

#include "content/road/RoadBuilder.h"
#include "content/scenes/LevelRoads.h"
#include "game/traffic/RoadLayout.h"

namespace Content::Levels {
namespace {

using Game::Scripts::Traffic::RoadLane;
using Game::Scripts::Traffic::RoadLayout;

// km/h: the outer lane's cruise range, and what each lane nearer the middle of its direction adds.
struct SpeedRange {
    float min, max, innerStep;
};

SpeedRange SceneryRange(Scenery scenery) {
    switch (scenery) {
        case Scenery::City: return {35.0f, 50.0f, 5.0f};
        case Scenery::NightCity: return {35.0f, 55.0f, 5.0f};
        case Scenery::Mountain: return {45.0f, 65.0f, 5.0f};
        case Scenery::Countryside: return {60.0f, 80.0f, 10.0f};
        case Scenery::Coast: return {55.0f, 75.0f, 10.0f};
        case Scenery::Desert: return {70.0f, 95.0f, 10.0f};
        case Scenery::Highway: return {90.0f, 110.0f, 15.0f};
    }
    return {50.0f, 70.0f, 5.0f};
}

// Lanes counted from the left; the first reversedCount of them run against the path. A direction's inner lane
// is the one beside the other direction (on a one-way road, the leftmost).
std::unique_ptr<RoadLayout> Layout(const Road::RoadLayout& road, int32_t reversedCount, SpeedRange speeds) {
    auto layout = std::make_unique<RoadLayout>();
    const int32_t forwardCount = road.laneCount - reversedCount;
    for (int32_t i = 0; i < road.laneCount; ++i) {
        RoadLane lane;
        lane.index = i;
        lane.offsetFromCenter = Road::LaneOffset(road, i);
        lane.width = road.laneWidth;
        lane.reversed = i < reversedCount;
        const int32_t fromOuter = lane.reversed ? i : forwardCount - 1 - (i - reversedCount);
        const float bonus = speeds.innerStep * static_cast<float>(fromOuter);
        lane.speedRange = Engine::Vector2(speeds.min + bonus, speeds.max + bonus);
        layout->m_lanes.push_back(lane);
    }
    layout->OnValidate();
    return layout;
}

}  // namespace

std::vector<std::unique_ptr<RoadLayout>> TrafficLayouts(const LevelRoad& level) {
    const SpeedRange speeds = SceneryRange(level.scenery);
    std::vector<std::unique_ptr<RoadLayout>> layouts;
    layouts.push_back(Layout(level.layout, level.layout.reversedLaneCount, speeds));
    if (level.layout.reversedLaneCount > 0) layouts.push_back(Layout(level.layout, 0, speeds));
    return layouts;
}

}  // namespace Content::Levels

/*
 * Keeps the lane table of a road and answers lookups by index, direction, neighbourhood and
 * lateral offset. Lookups hand out copies of the lanes, with InvalidLane standing for no result.
 * Neighbour lookups rely on the indices that OnValidate writes, so it has to run after the table
 * changes.
 */
#include "game/traffic/RoadLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/math/Random.h"
#include "engine/spline/VertexPath.h"

namespace Game::Scripts::Traffic {

// On a flat road heading (0, 0, 1) the side vector is (1, 0, 0), so an offset of 3 adds 3 to x.
Engine::Vector3 SidewaysPosition(const Engine::PathPoint& point, float offset) {
    const Engine::Vector3& d = point.direction;
    return point.position + Engine::Vector3(d.z, 0.0f, -d.x) * offset;
}

void RoadLayout::OnValidate() {
    if (m_lanes.empty()) {
        m_roadWidth = 0.0f;
        return;
    }
    // The extremes start inverted so that the first lane replaces both. Lanes 3.5 m wide at -1.75
    // and 1.75 give edges -3.5 and 3.5, a width of 7.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (size_t i = 0; i < m_lanes.size(); ++i) {
        RoadLane& lane = m_lanes[i];
        lane.index = static_cast<int32_t>(i);
        left = std::min(left, lane.offsetFromCenter - lane.width * 0.5f);
        right = std::max(right, lane.offsetFromCenter + lane.width * 0.5f);
    }
    m_roadWidth = right - left;
}

bool RoadLayout::Reversed() const {
    return std::any_of(m_lanes.begin(), m_lanes.end(), [](const RoadLane& lane) { return lane.reversed; });
}

bool RoadLayout::GetLane(int32_t index, RoadLane& lane) const {
    // InvalidLane rather than an all-zero record: index 0 would read as a valid lane.
    if (index < 0 || index >= laneCount()) {
        lane = InvalidLane;
        return false;
    }
    lane = m_lanes[static_cast<size_t>(index)];
    return true;
}

bool RoadLayout::GetRandomLane(RoadLane& lane) const {
    if (m_lanes.empty()) {
        lane = InvalidLane;
        return false;
    }
    lane = m_lanes[static_cast<size_t>(Engine::Random::Global().Range(0, laneCount()))];
    return true;
}

bool RoadLayout::GetRandomLane(bool reversed, RoadLane& lane) const {
    const auto matches = std::count_if(m_lanes.begin(), m_lanes.end(),
                                       [reversed](const RoadLane& l) { return l.reversed == reversed; });
    if (matches == 0) {
        lane = InvalidLane;
        return false;
    }
    int32_t pick = Engine::Random::Global().Range(0, static_cast<int32_t>(matches));
    for (const RoadLane& l : m_lanes) {
        if (l.reversed != reversed) continue;
        // Counts down over the matching lanes: with matches at 0, 2 and 5, a pick of 1 passes lane
        // 0 and returns lane 2.
        if (pick-- == 0) {
            lane = l;
            return true;
        }
    }
    ENGINE_ASSERT(false, "the pick lies within the matching lanes");
    lane = InvalidLane;
    return false;
}

void RoadLayout::GetNeighborLanes(const RoadLane& lane, RoadLane& left, RoadLane& right) const {
    // Without this check an index of -1 would yield lane 0 as the right neighbour.
    if (!lane.IsValid()) {
        left = InvalidLane;
        right = InvalidLane;
        return;
    }
    GetLane(lane.index - 1, left);
    GetLane(lane.index + 1, right);
}

RoadLane RoadLayout::GetNearestLane(float offsetFromCenter) const {
    RoadLane nearest = InvalidLane;
    float best = std::numeric_limits<float>::infinity();
    for (const RoadLane& lane : m_lanes) {
        const float difference = std::fabs(lane.offsetFromCenter - offsetFromCenter);
        // A NaN offset fails each comparison, which leaves InvalidLane as the result.
        if (difference < best) {
            best = difference;
            nearest = lane;
        }
    }
    return nearest;
}

}  // namespace Game::Scripts::Traffic

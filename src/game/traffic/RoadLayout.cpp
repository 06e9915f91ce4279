#include "game/traffic/RoadLayout.h"

#include "engine/math/Random.h"
#include "engine/spline/VertexPath.h"

namespace Game::Scripts::Traffic {

Engine::Vector3 SidewaysPosition(const Engine::PathPoint& point, float offset) {
    const Engine::Vector3& d = point.direction;
    return point.position + Engine::Vector3(d.z, 0.0f, -d.x) * offset;
}

void RoadLayout::OnValidate() {}

bool RoadLayout::Reversed() const { return false; }

bool RoadLayout::GetLane(int32_t, RoadLane& lane) const {
    lane = RoadLane{};
    return false;
}

bool RoadLayout::GetRandomLane(RoadLane& lane) const {
    if (m_lanes.empty()) {
        lane = InvalidLane;
        return false;
    }
    lane = m_lanes[static_cast<size_t>(Engine::Random::Global().Range(0, laneCount()))];
    return true;
}

bool RoadLayout::GetRandomLane(bool, RoadLane& lane) const {
    lane = InvalidLane;
    return false;
}

void RoadLayout::GetNeighborLanes(const RoadLane&, RoadLane& left, RoadLane& right) const {
    left = InvalidLane;
    right = InvalidLane;
}

RoadLane RoadLayout::GetNearestLane(float) const { return InvalidLane; }

}  // namespace Game::Scripts::Traffic

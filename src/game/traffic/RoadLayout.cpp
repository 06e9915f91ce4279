#include "game/traffic/RoadLayout.h"

#include "engine/math/Random.h"
#include "engine/spline/VertexPath.h"

namespace Game::Scripts::Traffic {

Engine::Vector3 SidewaysPosition(const Engine::PathPoint& point, float offset) {
    const Engine::Vector3& d = point.direction;
    return point.position + Engine::Vector3(d.z, 0.0f, -d.x) * offset;
}

bool RoadLayout::GetRandomLane(RoadLane& lane) const {
    if (m_lanes.empty()) {
        lane = InvalidLane;
        return false;
    }
    lane = m_lanes[static_cast<size_t>(Engine::Random::Global().Range(0, laneCount()))];
    return true;
}

}  // namespace Game::Scripts::Traffic

#include "game/traffic/RoadLayout.h"

#include "engine/math/Random.h"

namespace Game::Scripts::Traffic {

bool RoadLayout::GetRandomLane(RoadLane& lane) const {
    if (m_lanes.empty()) {
        lane = InvalidLane;
        return false;
    }
    lane = m_lanes[static_cast<size_t>(Engine::Random::Global().Range(0, laneCount()))];
    return true;
}

}  // namespace Game::Scripts::Traffic

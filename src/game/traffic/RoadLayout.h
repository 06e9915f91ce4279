#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
struct PathPoint;
}

namespace Game::Scripts::Traffic {

// The point's position moved offset metres to the right of its direction (left when negative) along
// (d.z, 0, -d.x), so a lane keeps the road's height on a slope.
Engine::Vector3 SidewaysPosition(const Engine::PathPoint& point, float offset);

// One lane of a road layout.
struct RoadLane {
    int32_t index = -1;             // position in the layout's table; -1 marks an invalid lane
    float offsetFromCenter = 0.0f;  // metres, positive to the right of the path's direction
    float width = 0.0f;
    Engine::Vector2 speedRange;     // km/h: minimum, maximum
    bool reversed = false;          // runs against the path's direction

    bool IsValid() const { return index >= 0; }
};

// The lanes of a road, each a lateral offset from the road path.
class RoadLayout : public Engine::ScriptableObject {
public:
    using RoadLane = ::Game::Scripts::Traffic::RoadLane;
    static constexpr RoadLane InvalidLane{};

    std::vector<RoadLane> m_lanes;

    int32_t laneCount() const { return static_cast<int32_t>(m_lanes.size()); }
    // A uniformly chosen lane; false and InvalidLane when the table is empty.
    bool GetRandomLane(RoadLane& lane) const;
};

}  // namespace Game::Scripts::Traffic

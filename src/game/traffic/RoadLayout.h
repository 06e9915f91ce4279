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

    // Editor fields; run OnValidate after editing them.
    std::vector<RoadLane> m_lanes;

    // The edit hook: rewrites each lane's index to its place in the table and recomputes the road width.
    void OnValidate();

    int32_t laneCount() const { return static_cast<int32_t>(m_lanes.size()); }
    // Metres between the outermost lane edges as of the last OnValidate; 0 with no lanes.
    float roadWidth() const { return m_roadWidth; }
    // Any lane runs against the path's direction.
    bool Reversed() const;

    // False and InvalidLane when the index is outside the table.
    bool GetLane(int32_t index, RoadLane& lane) const;
    // A uniformly chosen lane; false and InvalidLane when the table is empty.
    bool GetRandomLane(RoadLane& lane) const;
    // A uniformly chosen lane among those running that way; false and InvalidLane when there is none.
    bool GetRandomLane(bool reversed, RoadLane& lane) const;
    // The lanes at index - 1 and index + 1; InvalidLane for a missing side and for both sides of an invalid lane.
    void GetNeighborLanes(const RoadLane& lane, RoadLane& left, RoadLane& right) const;
    // The lane whose centre line is nearest the offset, the first on a tie; InvalidLane for an empty table.
    RoadLane GetNearestLane(float offsetFromCenter) const;

private:
    float m_roadWidth = 0.0f;
};

}  // namespace Game::Scripts::Traffic

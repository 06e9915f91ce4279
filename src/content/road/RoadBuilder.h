#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/spline/BezierPath.h"

namespace Engine {
class GameObject;
class Transform;
class VertexPath;
}  // namespace Engine

namespace Content::Road {

// The road surface and its barriers: a layer of their own, so casts that look for vehicles can leave them out.
inline constexpr int kRoadLayer = 11;

// A road's cross-section around its path: lanes side by side centred on the path, a shoulder beyond the outer
// lanes, and a barrier on each side.
struct RoadLayout {
    int32_t laneCount = 4;
    int32_t reversedLaneCount = 0;  // the leftmost lanes run against the path's direction
    float laneWidth = 3.5f;        // m
    float shoulder = 1.0f;         // m between the outer lane's edge and the barrier
    float barrierHeight = 1.0f;    // m
    float barrierThickness = 0.5f; // m
    float barrierLength = 12.0f;   // m of path per barrier box
    // The surface spans several path vertices where it stays this close to the strip through each of them, up to
    // surfaceMaxSpan of path per quad.
    float surfaceTolerance = 0.003f;  // m
    float surfaceMaxSpan = 8.0f;     // m
    float HalfWidth() const { return 0.5f * static_cast<float>(laneCount) * laneWidth + shoulder; }
};

struct RoadMesh {
    std::vector<Engine::Vector3> vertices;
    std::vector<int32_t> triangles;
};

// The lateral offset of a lane's centre from the path (negative to the left), lanes counted from the left.
float LaneOffset(const RoadLayout& layout, int32_t lane);
std::vector<float> LaneOffsets(const RoadLayout& layout);
// The path's point at that distance moved sideways by offset along the path's right.
Engine::Vector3 PointOnRoad(const Engine::VertexPath& path, float distance, float offset);

// A flat strip halfWidth either side of the path, faces up; a closed path's strip closes on itself. With a
// tolerance, a quad spans the path vertices whose edge and centre points lie within it of the quad's sides
// and centre line, over at most maxSpan of path; without, there is one quad per path segment.
RoadMesh BuildSurface(const Engine::VertexPath& path, float halfWidth, float tolerance = 0.0f, float maxSpan = 0.0f);
// Static boxes along both road edges, children of parent.
void BuildBarriers(const Engine::VertexPath& path, const RoadLayout& layout, Engine::Transform* parent);
// A road object: the path (PathHolder), the surface's MeshCollider and the barriers ("Barriers" child).
Engine::GameObject* BuildRoad(const char* name, Engine::BezierPath bezier, float spacing, const RoadLayout& layout);

}  // namespace Content::Road

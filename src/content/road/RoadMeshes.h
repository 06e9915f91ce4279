#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "content/road/RoadBuilder.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace Engine {
class GameObject;
class VertexPath;
}  // namespace Engine

namespace Content::Road {

inline constexpr float kChunkLength = 150.0f;  // m of path per drawn chunk
inline constexpr float kMarkingLift = 0.01f;   // m the paint stands above the asphalt
inline constexpr float kDashLength = 3.0f;     // m
inline constexpr float kDashPeriod = 12.0f;    // m from one dash's start to the next

// How many chunks of about kChunkLength a path of that length is drawn in (at least one).
int32_t ChunkCount(float pathLength);
// Where chunk i of count starts along a path of that length; chunk count - 1 ends at the length itself.
float ChunkStart(float pathLength, int32_t count, int32_t i);
// The chunk of count that distance d along a path of that length falls in.
int32_t ChunkAt(float pathLength, int32_t count, float d);

// A covered stretch of road, in metres along the path, with the roof's underside height above the road.
struct TunnelSpan {
    float start = 0.0f;
    float end = 0.0f;
    float height = 6.0f;         // m
    float roofThickness = 0.5f;  // m
};

enum class MarkingKind : int32_t { Edge, LaneDashes, Centre };

// One painted line along the road: its centre's lateral offset, its width and whether it is dashed.
struct Marking {
    float offset = 0.0f;
    float width = 0.0f;
    MarkingKind kind = MarkingKind::Edge;
    bool Dashed() const { return kind == MarkingKind::LaneDashes; }
    Engine::Color Colour() const;
};

// The lines left to right: a solid white edge line on each side, dashes between lanes of one direction and a
// double yellow line between the reversed lanes and the others.
std::vector<Marking> Markings(const RoadLayout& layout);

// Submesh 0 holds everything lit by the scene (asphalt, paint, barriers, tunnel walls); submesh 1, present only
// when the chunk holds some, the tunnel's ceiling lamps.
struct RoadChunk {
    float start = 0.0f;  // m along the path
    float end = 0.0f;
    std::shared_ptr<Engine::Mesh> mesh;
};

// The drawn road in chunks of about kChunkLength: the collider's surface (shoulders lighter than the lanes),
// the markings kMarkingLift above it, kerbs where the barrier boxes stand and the tunnels' walls, roofs and
// lamps.
std::vector<RoadChunk> BuildRoadChunks(const Engine::VertexPath& path, const RoadLayout& layout,
                                       const std::vector<TunnelSpan>& tunnels = {});

// The chunks as children of a "RoadMeshes" child of road, without colliders; returns that child.
Engine::GameObject* BuildRoadLook(Engine::GameObject* road, const RoadLayout& layout,
                                  const std::vector<TunnelSpan>& tunnels = {});

}  // namespace Content::Road

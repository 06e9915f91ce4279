#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/road/RoadBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace Engine {
class GameObject;
class VertexPath;
}  // namespace Engine

namespace Content::Levels {
struct LevelRoad;
}

namespace Content::Scenery {

// m kept clear between the barriers' outer faces and anything placed beside the road.
inline constexpr float kRoadMargin = 3.0f;
// m below the road's lowest point where the far ground lies.
inline constexpr float kFarGroundDepth = 0.5f;

enum class PropKind : int32_t {
    Tree, Pine, Bush, Field, House, Building, LampPost, Sign, Dune, Rock, Cactus, Palm, Peak, Hill
};

// One placed object: where its base stands, its footprint's radius, its height, which way it faces (the
// road's direction beside it) and the distance along the path it belongs to (-1 for the horizon).
struct Prop {
    PropKind kind = PropKind::Tree;
    Engine::Vector3 position;
    Engine::Vector3 facing = Engine::Vector3::Forward();
    float radius = 1.0f;  // m
    float height = 1.0f;  // m
    float along = 0.0f;   // m
    float side = 1.0f;    // +1 right of the path, -1 left
    uint32_t variant = 0;
};

// What stands around the level's road, repeatable: the same level always gets the same props.
std::vector<Prop> PlanScenery(const Engine::VertexPath& path, const Levels::LevelRoad& level);
// A prop's footprint lies at least this far from the path's centre line (the corridor's half width plus
// the margin).
float Clearance(const Road::RoadLayout& layout);

// The props, the ground strips beside the road and the far ground as meshes, roughly one per road chunk
// (submesh 0 lit, submesh 1 glowing windows and lamps), plus the far ground and the horizon.
struct SceneryChunk {
    std::string name;
    std::shared_ptr<Engine::Mesh> mesh;
    bool castsShadows = true;
};
std::vector<SceneryChunk> BuildSceneryChunks(const Engine::VertexPath& path, const Levels::LevelRoad& level);

// The "Scenery" object with one renderer per chunk, no colliders.
Engine::GameObject* BuildScenery(const Engine::VertexPath& path, const Levels::LevelRoad& level);
// A plain green ground around a road: the far ground and the strips, as "Scenery".
Engine::GameObject* BuildPlainGround(const Engine::VertexPath& path, const Road::RoadLayout& layout,
                                     const Engine::Color& ground);

// The chunks as renderers (lit, and glowing for a second submesh) on children of a new object named holderName.
Engine::GameObject* AttachChunks(const std::string& holderName, std::vector<SceneryChunk> chunks);

}  // namespace Content::Scenery

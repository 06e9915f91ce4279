#pragma once
#include <vector>

#include "content/road/RoadBuilder.h"
#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class VertexPath;
}  // namespace Engine

namespace Content::Scenery {

// A street lamp: where its light hangs (above the road's edge) and on which side of the path.
struct LampPlace {
    float along = 0.0f;
    float side = 1.0f;
    Engine::Vector3 light;
};
// Poles with arms reaching the light positions and glowing heads, merged per road chunk under "LampPosts".
Engine::GameObject* BuildLampPosts(const Engine::VertexPath& path, const Road::RoadLayout& layout,
                                   const std::vector<LampPlace>& lamps);

}  // namespace Content::Scenery

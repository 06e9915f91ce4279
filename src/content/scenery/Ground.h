#pragma once
#include "content/road/RoadBuilder.h"
#include "engine/math/Color.h"

namespace Engine {
class VertexPath;
}

namespace Content::Road {
class MeshWriter;
}

namespace Content::Scenery {

inline constexpr float kStripWidth = 80.0f;  // m of flat ground beside the road, from the path
inline constexpr float kPropSink = 0.05f;    // m props and ground sit below the road's level

// The flat ground beside the road from the barriers out to nearWidth (left, right of the path), then a slope
// down to bottom, over d0 .. d1 of path.
void Strips(Road::MeshWriter& mesh, const Engine::VertexPath& path, const Road::RoadLayout& layout, float d0, float d1,
            const Engine::Color& near, const Engine::Color& far, const float nearWidth[2], const float bottom[2]);
// A wire fence offset metres either side of the path.
void Fences(Road::MeshWriter& mesh, const Engine::VertexPath& path, float offset, float d0, float d1);
// A flat ground kFarGroundDepth below the road's lowest point, reaching well past every view of the loop.
void FarGround(Road::MeshWriter& mesh, const Engine::VertexPath& path, const Engine::Color& color);
// The inside of the loop, just above the far ground.
void Land(Road::MeshWriter& mesh, const Engine::VertexPath& path, const Engine::Color& color);

}  // namespace Content::Scenery

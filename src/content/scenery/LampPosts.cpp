/*
 * Builds roadside lamp posts, each a pole, an arm and a glowing head placed from its light's
 * position. Posts are sorted by path distance into one MeshWriter per road chunk, using the same
 * chunk division as the drawn road, and the filled writers become the chunks handed to
 * AttachChunks.
 */
#include "content/scenery/LampPosts.h"

#include <algorithm>
#include <string>
#include <utility>

#include "content/road/MeshWriter.h"
#include "content/road/RoadMeshes.h"
#include "content/scenery/Ground.h"
#include "content/scenery/PropMeshes.h"
#include "content/scenery/Scenery.h"
#include "engine/spline/VertexPath.h"

namespace Content::Scenery {

using Engine::Color;
using Engine::Vector3;
using Road::MeshWriter;

Engine::GameObject* BuildLampPosts(const Engine::VertexPath& path, const Road::RoadLayout& layout,
                                   const std::vector<LampPlace>& lamps) {
    std::vector<SceneryChunk> chunks;
    const float length = path.Length();
    const int32_t count = Road::ChunkCount(length);
    std::vector<MeshWriter> builders(static_cast<size_t>(count));
    const float pole = layout.HalfWidth() + layout.barrierThickness + 0.4f;
    const Color metal(0.42f, 0.43f, 0.45f);
    for (const LampPlace& lamp : lamps) {
        // ChunkAt divides by the length, so a path without any gets no posts.
        if (length <= 0.0f) break;
        MeshWriter& mesh = builders[static_cast<size_t>(Road::ChunkAt(length, count, lamp.along))];
        const Vector3 foot = Road::PointOnRoad(path, lamp.along, lamp.side * pole) + Vector3::Down() * kPropSink;
        // Measured from the sunken foot, so the pole ends 0.3 m above the light whatever the
        // road's height there.
        const float top = lamp.light.y + 0.3f - foot.y;
        Vector3 forward = path.GetDirectionAtDistance(lamp.along);
        // Flattened so that arm and head stay level where the road climbs.
        forward.y = 0.0f;
        forward = forward.Normalized();
        const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
        mesh.Column(foot, Vector3::Up(), 0.14f, 0.09f, top, metal, 5);
        Vector3 reach = lamp.light - foot;
        reach.y = 0.0f;
        const Vector3 armMid = foot + reach * 0.5f + Vector3::Up() * top;
        mesh.Box(armMid, right * (0.5f * reach.Magnitude() + 0.05f), Vector3::Up() * 0.05f, forward * 0.05f, metal);
        mesh.Box(lamp.light + Vector3::Up() * 0.18f, right * 0.22f, Vector3::Up() * 0.08f, forward * 0.4f, kGlow, 1,
                 true);
    }
    // Chunks without a post are skipped but numbers are kept: posts in chunks 0 and 2 alone give
    // LampPosts0 and LampPosts2.
    for (int32_t i = 0; i < count; ++i)
        if (!builders[static_cast<size_t>(i)].Empty())
            chunks.push_back({"LampPosts" + std::to_string(i),
                              builders[static_cast<size_t>(i)].Build("LampPosts" + std::to_string(i)), true});
    return AttachChunks("LampPosts", std::move(chunks));
}

}  // namespace Content::Scenery

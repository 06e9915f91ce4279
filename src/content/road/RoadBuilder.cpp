/*
 * Turns a path and a road layout into game objects with colliders: one mesh for the surface and a
 * row of boxes along either side. BuildRoad ties the steps together: it stores the path in a
 * holder first, then builds the surface and the barriers from the holder's sampled path. The lane
 * helpers use the same sideways measure, an offset along the path's normal with zero at the centre
 * line. Everything is put on the road layer except the empty parent of the barriers.
 */
#include "content/road/RoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"

namespace Content::Road {

// Gives the middle of a lane, with the lanes centred on the path: four lanes 3 m wide lie at -4.5,
// -1.5, 1.5 and 4.5.
float LaneOffset(const RoadLayout& layout, int32_t lane) {
    return (static_cast<float>(lane) + 0.5f) * layout.laneWidth - 0.5f * static_cast<float>(layout.laneCount) * layout.laneWidth;
}

std::vector<float> LaneOffsets(const RoadLayout& layout) {
    std::vector<float> offsets;
    for (int32_t lane = 0; lane < layout.laneCount; ++lane) offsets.push_back(LaneOffset(layout, lane));
    return offsets;
}

Engine::Vector3 PointOnRoad(const Engine::VertexPath& path, float distance, float offset) {
    return path.GetPointAtDistance(distance) + path.GetNormalAtDistance(distance) * offset;
}

namespace {

float DistanceToSegment(const Engine::Vector3& p, const Engine::Vector3& a, const Engine::Vector3& b) {
    const Engine::Vector3 ab = b - a;
    const float length2 = ab.SqrMagnitude();
    // The clamp keeps the nearest point between the ends; a segment without length counts as the
    // point a.
    const float t = length2 > 0.0f ? std::clamp(Engine::Vector3::Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return Engine::Vector3::Distance(p, a + ab * t);
}

}  // namespace

// Thins the path greedily: from each kept vertex it reaches as far ahead as the tolerance and the
// span allow, then keeps the vertex reached. The surface is a strip with a left and a right vertex
// at each kept one. A path of fewer than two points gives an empty mesh.
RoadMesh BuildSurface(const Engine::VertexPath& path, float halfWidth, float tolerance, float maxSpan) {
    RoadMesh mesh;
    const int32_t n = path.NumPoints();
    if (n < 2) return mesh;
    const int32_t last = path.IsClosed() ? n : n - 1;  // vertex `n` is vertex 0 again
    auto at = [&](int32_t i, float side) {
        const int32_t v = i % n;
        return path.GetPoint(v) + path.GetNormal(v) * (side * halfWidth);
    };
    // On a closed path, vertex n stands for the end of the loop, so its distance is the full
    // length and not zero.
    auto along = [&](int32_t i) { return i == n ? path.Length() : path.DistanceAtVertex(i); };
    // A span fits if the left edge, centre and right edge at every skipped vertex stay within
    // tolerance of the straight line replacing them.
    auto fits = [&](int32_t from, int32_t to) {
        if (along(to) - along(from) > maxSpan) return false;
        for (int32_t m = from + 1; m < to; ++m)
            for (float side : {-1.0f, 0.0f, 1.0f})
                if (DistanceToSegment(at(m, side), at(from, side), at(to, side)) > tolerance) return false;
        return true;
    };
    std::vector<int32_t> kept{0};
    while (kept.back() < last) {
        // The next vertex is taken without a test, so the loop always advances, and a single path
        // step longer than maxSpan stays whole. A tolerance of zero keeps every vertex.
        int32_t next = kept.back() + 1;
        if (tolerance > 0.0f)
            while (next < last && fits(kept.back(), next + 1)) ++next;
        kept.push_back(next);
    }
    if (path.IsClosed()) kept.pop_back();  // the seam's quad joins the last kept pair to the first
    const auto pairs = static_cast<int32_t>(kept.size());
    mesh.vertices.reserve(static_cast<size_t>(pairs) * 2);
    for (int32_t i : kept) {
        mesh.vertices.push_back(at(i, -1.0f));
        mesh.vertices.push_back(at(i, 1.0f));
    }
    // Five kept pairs make 4 quads on an open path and 5 on a closed one, where the modulo below
    // leads the last back to the first.
    const int32_t quads = path.IsClosed() ? pairs : pairs - 1;
    mesh.triangles.reserve(static_cast<size_t>(quads) * 6);
    for (int32_t i = 0; i < quads; ++i) {
        int32_t j = (i + 1) % pairs;
        int32_t l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * j, r1 = 2 * j + 1;
        // Wound so that Cross(b - a, c - a) points up.
        mesh.triangles.insert(mesh.triangles.end(), {l0, l1, r0, r0, l1, r1});
    }
    return mesh;
}

void BuildBarriers(const Engine::VertexPath& path, const RoadLayout& layout, Engine::Transform* parent) {
    ENGINE_ASSERT(layout.barrierLength > 0.0f, "barriers need a length");
    const float length = path.Length();
    if (length <= 0.0f) return;
    // Rounding up and then dividing evenly fits whole boxes to the path: 95 m at a barrier length
    // of 10 gives 10 steps of 9.5 m.
    const int32_t count = std::max(1, static_cast<int32_t>(std::ceil(length / layout.barrierLength)));
    const float step = length / static_cast<float>(count);
    // Half the thickness further out puts the inner face of the box exactly at the half width.
    const float side = layout.HalfWidth() + 0.5f * layout.barrierThickness;
    // Boxes overlap a little so that no gap opens on the outside of a bend.
    const Engine::Vector3 size(layout.barrierThickness, layout.barrierHeight, step + 0.5f);
    for (int32_t i = 0; i < count; ++i) {
        // Boxes are centred on their step, and take the path's direction there.
        float d = (static_cast<float>(i) + 0.5f) * step;
        Engine::Quaternion rotation = Engine::Quaternion::LookRotation(path.GetDirectionAtDistance(d));
        for (float sign : {-1.0f, 1.0f}) {
            auto* box = Engine::GameObject::Create(std::string(sign < 0 ? "BarrierL" : "BarrierR") + std::to_string(i));
            box->transform()->SetParent(parent);
            box->transform()->SetPositionAndRotation(
                PointOnRoad(path, d, sign * side) + Engine::Vector3::Up() * (0.5f * layout.barrierHeight), rotation);
            box->SetLayer(kRoadLayer);
            box->AddComponent<Engine::BoxCollider>()->SetSize(size);
        }
    }
}

Engine::GameObject* BuildRoad(const char* name, Engine::BezierPath bezier, float spacing, const RoadLayout& layout) {
    // A name already given to the layer is kept.
    if (Engine::LayerMask::LayerToName(kRoadLayer).empty()) Engine::LayerMask::SetLayerName(kRoadLayer, "road");
    auto* road = Engine::GameObject::Create(name);
    road->SetLayer(kRoadLayer);
    auto* holder = road->AddComponent<Engine::PathHolder>();
    holder->SetPath(std::move(bezier), spacing);
    // The surface is wider by the barrier thickness on each side, so it reaches under the barriers
    // to their outer face.
    RoadMesh mesh = BuildSurface(holder->Path(), layout.HalfWidth() + layout.barrierThickness, layout.surfaceTolerance,
                                 layout.surfaceMaxSpan);
    // The mesh data is moved into the collider, so it must not be used after this line.
    road->AddComponent<Engine::MeshCollider>()->SetMesh(std::move(mesh.vertices), std::move(mesh.triangles));
    auto* barriers = Engine::GameObject::Create("Barriers");
    barriers->transform()->SetParent(road->transform());
    BuildBarriers(holder->Path(), layout, barriers->transform());
    return road;
}

}  // namespace Content::Road

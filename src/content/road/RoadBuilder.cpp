#include "content/road/RoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"

namespace Content::Road {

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

RoadMesh BuildSurface(const Engine::VertexPath& path, float halfWidth) {
    RoadMesh mesh;
    const int32_t n = path.NumPoints();
    if (n < 2) return mesh;
    mesh.vertices.reserve(static_cast<size_t>(n) * 2);
    for (int32_t i = 0; i < n; ++i) {
        Engine::Vector3 right = path.GetNormal(i);
        mesh.vertices.push_back(path.GetPoint(i) - right * halfWidth);
        mesh.vertices.push_back(path.GetPoint(i) + right * halfWidth);
    }
    const int32_t quads = path.IsClosed() ? n : n - 1;
    mesh.triangles.reserve(static_cast<size_t>(quads) * 6);
    for (int32_t i = 0; i < quads; ++i) {
        int32_t j = (i + 1) % n;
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
    const int32_t count = std::max(1, static_cast<int32_t>(std::ceil(length / layout.barrierLength)));
    const float step = length / static_cast<float>(count);
    const float side = layout.HalfWidth() + 0.5f * layout.barrierThickness;
    // Boxes overlap a little so that no gap opens on the outside of a bend.
    const Engine::Vector3 size(layout.barrierThickness, layout.barrierHeight, step + 0.5f);
    for (int32_t i = 0; i < count; ++i) {
        float d = (static_cast<float>(i) + 0.5f) * step;
        Engine::Quaternion rotation = Engine::Quaternion::LookRotation(path.GetDirectionAtDistance(d));
        for (float sign : {-1.0f, 1.0f}) {
            auto* box = Engine::GameObject::Create(std::string(sign < 0 ? "BarrierL" : "BarrierR") + std::to_string(i));
            box->transform()->SetParent(parent);
            box->transform()->SetPositionAndRotation(
                PointOnRoad(path, d, sign * side) + Engine::Vector3::Up() * (0.5f * layout.barrierHeight), rotation);
            box->AddComponent<Engine::BoxCollider>()->SetSize(size);
        }
    }
}

Engine::GameObject* BuildRoad(const char* name, Engine::BezierPath bezier, float spacing, const RoadLayout& layout) {
    auto* road = Engine::GameObject::Create(name);
    auto* holder = road->AddComponent<Engine::PathHolder>();
    holder->SetPath(std::move(bezier), spacing);
    RoadMesh mesh = BuildSurface(holder->Path(), layout.HalfWidth() + layout.barrierThickness);
    road->AddComponent<Engine::MeshCollider>()->SetMesh(std::move(mesh.vertices), std::move(mesh.triangles));
    auto* barriers = Engine::GameObject::Create("Barriers");
    barriers->transform()->SetParent(road->transform());
    BuildBarriers(holder->Path(), layout, barriers->transform());
    return road;
}

}  // namespace Content::Road

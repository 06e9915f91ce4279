/*
 * Writes the terrain around a looped road into the caller's MeshWriter: level verges falling away
 * in slopes, wire fences, a wide plane below and a fan across the loop. The functions share no
 * state and need no order among themselves. Strips and Fences sample a range of path distances
 * with both ends included, so ranges sharing an end meet there if their other arguments match.
 */
#include "content/scenery/Ground.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/road/MeshWriter.h"
#include "content/scenery/Scenery.h"
#include "engine/math/Vector3.h"
#include "engine/spline/VertexPath.h"

namespace Content::Scenery {

using Engine::Color;
using Engine::Vector3;
using Road::MeshWriter;

namespace {

constexpr float kStripStep = 15.0f;         // m of path between the ground's cross-sections
constexpr float kFarGroundReach = 2500.0f;  // m beyond the loop's bounds

}  // namespace

// nearWidth is measured from the path, not from the barrier, and has to exceed the barrier's outer
// edge, or the near bands would run right to left and face down.
void Strips(MeshWriter& mesh, const Engine::VertexPath& path, const Road::RoadLayout& layout, float d0, float d1,
            const Color& near, const Color& far, const float nearWidth[2], const float bottom[2]) {
    const float edge = layout.HalfWidth() + layout.barrierThickness;
    // Rounding up keeps the cross-sections at most kStripStep apart: 100 m gives 7 steps of about
    // 14.3 m. The minimum of one step avoids dividing by zero when d0 equals d1.
    const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil((d1 - d0) / kStripStep)));
    std::vector<Vector3> rows[2][3];  // per side: at the barrier, at the flat's end, at the slope's foot
    for (int32_t s = 0; s <= steps; ++s) {
        const float d = d0 + (d1 - d0) * static_cast<float>(s) / static_cast<float>(steps);
        const Vector3 centre = path.GetPointAtDistance(d), across = path.GetNormalAtDistance(d);
        const float y = centre.y - kPropSink;
        for (int32_t k = 0; k < 2; ++k) {
            const float side = k == 0 ? -1.0f : 1.0f;
            auto at = [&](float u, float height) {
                Vector3 p = centre + across * (side * u);
                // Drops any height the path's normal added, so the ground stays level across even
                // where the road banks.
                p.y = height;
                return p;
            };
            rows[k][0].push_back(at(edge, y));
            rows[k][1].push_back(at(nearWidth[k], y));
            // The slope runs 2.5 m outwards per metre of drop, but at least 20 m: a 4 m drop still
            // takes 20 m, a 12 m drop takes 30 m.
            rows[k][2].push_back(at(nearWidth[k] + std::max(20.0f, 2.5f * (y - bottom[k])), bottom[k]));
        }
    }
    // Each band from its left line to its right one, so that it faces up.
    mesh.Band(rows[0][1], rows[0][0], near);
    mesh.Band(rows[0][2], rows[0][1], far);
    mesh.Band(rows[1][0], rows[1][1], near);
    mesh.Band(rows[1][1], rows[1][2], far);
}

// Seen from both faces.
void Fences(MeshWriter& mesh, const Engine::VertexPath& path, float offset, float d0, float d1) {
    constexpr float kHeight = 1.4f;
    const Color wire(0.45f, 0.5f, 0.46f);
    const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil((d1 - d0) / kStripStep)));
    std::vector<Vector3> rows[2][2];  // per side: foot, top
    for (int32_t s = 0; s <= steps; ++s) {
        const float d = d0 + (d1 - d0) * static_cast<float>(s) / static_cast<float>(steps);
        for (int32_t k = 0; k < 2; ++k) {
            const Vector3 foot = Road::PointOnRoad(path, d, (k == 0 ? -1.0f : 1.0f) * offset) + Vector3::Down() * kPropSink;
            rows[k][0].push_back(foot);
            rows[k][1].push_back(foot + Vector3::Up() * kHeight);
        }
    }
    for (int32_t k = 0; k < 2; ++k) {
        mesh.Band(rows[k][0], rows[k][1], wire);
        mesh.Band(rows[k][1], rows[k][0], wire);
    }
}

void FarGround(MeshWriter& mesh, const Engine::VertexPath& path, const Color& color) {
    Vector3 lo(1e9f, 0, 1e9f), hi(-1e9f, 0, -1e9f);
    float low = 1e9f;
    for (int32_t i = 0; i < path.NumPoints(); ++i) {
        const Vector3 p = path.GetPoint(i);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
        low = std::min(low, p.y);
    }
    const float y = low - kFarGroundDepth, r = kFarGroundReach;
    // A grid rather than one quad, so that shading and fog worked out per vertex still vary across it.
    constexpr int32_t kCells = 16;
    const float x0 = lo.x - r, z0 = lo.z - r;
    // The reach counts on both sides: a loop 1000 m wide gives cells of (1000 + 5000) / 16 = 375
    // m.
    const float dx = (hi.x - lo.x + 2.0f * r) / kCells, dz = (hi.z - lo.z + 2.0f * r) / kCells;
    std::vector<Vector3> left, right;
    for (int32_t i = 0; i < kCells; ++i) {
        left.clear();
        right.clear();
        for (int32_t j = 0; j <= kCells; ++j) {
            left.emplace_back(x0 + dx * static_cast<float>(i), y, z0 + dz * static_cast<float>(j));
            right.emplace_back(x0 + dx * static_cast<float>(i + 1), y, z0 + dz * static_cast<float>(j));
        }
        mesh.Band(left, right, color);
    }
}

// A fan from the loop's centre.
void Land(MeshWriter& mesh, const Engine::VertexPath& path, const Color& color) {
    Vector3 centre = Vector3::Zero();
    const int32_t n = path.NumPoints();
    for (int32_t i = 0; i < n; ++i) centre += path.GetPoint(i);
    centre = centre / static_cast<float>(n);
    const float y = -kFarGroundDepth + 0.1f;
    centre.y = y;
    // Thins the outline on long paths: 2000 points give a step of 5 and 400 triangles, while below
    // 800 points each one is used.
    const int32_t step = std::max(1, n / 400);
    for (int32_t i = 0; i < n; i += step) {
        // The last step is cut at n and wraps to point 0, which closes the fan whatever the
        // remainder.
        Vector3 a = path.GetPoint(i), b = path.GetPoint(std::min(i + step, n) % n);
        a.y = y;
        b.y = y;
        // The sign picks the winding per triangle, so the land faces up whichever way round the
        // loop runs.
        if (Vector3::Cross(b - a, centre - a).y > 0.0f) mesh.Triangle(a, b, centre, color);
        else mesh.Triangle(a, centre, b, color);
    }
}

}  // namespace Content::Scenery

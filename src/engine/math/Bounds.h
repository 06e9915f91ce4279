/*
 * Keeps an axis-aligned box as a centre and half size. The tests and growth methods work from the
 * two corners, which are derived on each call, and growth converts the new corners back through
 * FromMinMax.
 */
#pragma once
#include "engine/math/Vector3.h"

namespace Engine {

// Axis-aligned box: Bounds{center, extents}, where extents is half the size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static constexpr Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        // Corners (0, 0, 0) and (4, 2, 6) give centre and extents (2, 1, 3). The corners are not
        // sorted: a min above max leaves a negative extent, and Contains then rejects every point.
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) { *this = FromMinMax(min, max); }

    // Faces count as inside.
    constexpr bool Contains(const Vector3& p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Touching faces intersect.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
    // The old corners take part, so a box seeded away from the points keeps its seed inside.
    constexpr void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    constexpr void Encapsulate(const Bounds& o) {
        SetMinMax(Vector3::Min(Min(), o.Min()), Vector3::Max(Max(), o.Max()));
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
};

}  // namespace Engine

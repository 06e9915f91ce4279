#include "engine/render/GeometryUtility.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace Engine {
namespace {
// a * x + b * y + c * z + d >= 0, normalized.
Plane MakePlane(float a, float b, float c, float d) {
    const float length = std::sqrt(a * a + b * b + c * c);
    if (length <= 0.0f) return {Vector3::Zero(), 0.0f};  // degenerate matrix: the plane keeps everything
    return {{a / length, b / length, c / length}, d / length};
}
}  // namespace

FrustumPlanes GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

FrustumPlanes GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // Clip space keeps -w <= x, y, z <= w: each plane is row 3 plus or minus row 0, 1 or 2.
    auto row = [&m](int32_t r, int32_t c) { return m(r, c); };
    auto plane = [&](int32_t r, float sign) {
        return MakePlane(row(3, 0) + sign * row(r, 0), row(3, 1) + sign * row(r, 1), row(3, 2) + sign * row(r, 2),
                         row(3, 3) + sign * row(r, 3));
    };
    return {plane(0, 1.0f), plane(0, -1.0f), plane(1, 1.0f), plane(1, -1.0f), plane(2, 1.0f), plane(2, -1.0f)};
}

bool GeometryUtility::TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box's corner furthest along the normal.
        const float reach = std::fabs(p.normal.x) * bounds.extents.x + std::fabs(p.normal.y) * bounds.extents.y +
                            std::fabs(p.normal.z) * bounds.extents.z;
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

bool GeometryUtility::TestPlanesSphere(const FrustumPlanes& planes, const Vector3& center, float radius) {
    for (const Plane& p : planes)
        if (p.GetDistanceToPoint(center) + radius < 0.0f) return false;
    return true;
}

Bounds GeometryUtility::TransformBounds(const Matrix4x4& m, const Bounds& bounds) {
    // The centre moves; the extents go through the absolute matrix.
    const Vector3& e = bounds.extents;
    Vector3 extents;
    for (int32_t row = 0; row < 3; ++row)
        extents[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    return {m.MultiplyPoint3x4(bounds.center), extents};
}

}  // namespace Engine

#pragma once
#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;

// The points p with Dot(normal, p) + distance = 0; positive on the side the normal points to.
struct Plane {
    Vector3 normal;  // unit length
    float distance = 0.0f;

    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
};

// Frustum planes in the order left, right, bottom, top, near, far; normals point inward.
using FrustumPlanes = std::array<Plane, 6>;

class GeometryUtility {
public:
    // The planes of a camera's view, in world space.
    static FrustumPlanes CalculateFrustumPlanes(const Camera& camera);
    // The planes of what a world-to-clip matrix (OpenGL clip space) keeps.
    static FrustumPlanes CalculateFrustumPlanes(const Matrix4x4& worldToClip);
    // Whether the box is inside or crosses every plane (touching counts). Conservative near the frustum's
    // corners: a box just outside two planes' meeting edge may still pass.
    static bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
    // The same for a sphere.
    static bool TestPlanesSphere(const FrustumPlanes& planes, const Vector3& center, float radius);
    // The axis-aligned box around a box moved by an affine matrix.
    static Bounds TransformBounds(const Matrix4x4& m, const Bounds& bounds);
};

}  // namespace Engine

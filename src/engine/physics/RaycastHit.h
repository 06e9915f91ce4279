#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray or sweep query. A shape that overlaps a sweep at its start is reported at distance 0,
// point (0, 0, 0) and the normal opposite to the sweep direction.
struct RaycastHit {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider is attached to, null for a static collider
    Ref<Transform> transform;  // the body's transform, else the collider's

    friend bool operator==(const RaycastHit& a, const RaycastHit& b) {
        return a.distance == b.distance && a.point.x == b.point.x && a.point.y == b.point.y &&
               a.point.z == b.point.z && a.normal.x == b.normal.x && a.normal.y == b.normal.y &&
               a.normal.z == b.normal.z && a.collider == b.collider && a.rigidbody == b.rigidbody &&
               a.transform == b.transform;
    }
};

// Puts hits in ascending distance, in place and without allocating (equal distances keep their order).
void SortByDistance(std::span<RaycastHit> hits);

}  // namespace Engine

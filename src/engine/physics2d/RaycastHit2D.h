#pragma once
#include "engine/math/Vector2.h"

namespace Engine {

class Collider2D;

// One hit of a 2D ray or circle cast. An empty hit has no collider and every value zero.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;     // the contact on the collider's surface
    Vector2 normal;    // the surface normal there, facing the cast
    Vector2 centroid;  // the cast shape's centre at the contact (the point itself for a ray)
    float distance = 0.0f;
    float fraction = 0.0f;  // distance over the cast's distance

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace Engine

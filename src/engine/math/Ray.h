#pragma once
#include "engine/math/Vector3.h"

namespace Engine {

// A half-line from origin; the direction is normalized on construction.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine

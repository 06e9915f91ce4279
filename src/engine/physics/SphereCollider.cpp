/*
 * Holds a sphere's centre and radius and builds its Bullet shape on request; both setters report
 * their change through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <numbers>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

detail::ColliderShape SphereCollider::BuildShape(const Vector3& scale) const {
    // Radius -0.5 at scale (1, 2, 3) gives 1.5; the floor keeps a zero radius from yielding an
    // empty sphere.
    float r = std::max(std::fabs(radius_) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
    detail::ColliderShape out;
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
    return out;
}

}  // namespace Engine

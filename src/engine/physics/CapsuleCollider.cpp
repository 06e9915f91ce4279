/*
 * Builds a Bullet capsule along the chosen axis from radius, end-to-end height and scale, and
 * reports each change through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <numbers>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

detail::ColliderShape CapsuleCollider::BuildShape(const Vector3& scale) const {
    float along = direction_ == 0 ? scale.x : direction_ == 1 ? scale.y : scale.z;
    // The larger of the two cross scales is used, because a capsule's section has to stay round.
    float across = direction_ == 0 ? std::max(scale.y, scale.z) : direction_ == 1 ? std::max(scale.x, scale.z)
                                                                                 : std::max(scale.x, scale.y);
    float r = std::max(std::fabs(radius_) * across, 1e-4f);
    // Bullet's height leaves out the caps: height 2 with radius 0.5 gives a cylinder of 1, and
    // height 0.8 gives 0, a sphere.
    float cylinder = std::max(std::fabs(height_) * along - 2.0f * r, 0.0f);
    detail::ColliderShape out;
    if (direction_ == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (direction_ == 1)
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    // Cylinder plus the two caps, which together make one sphere: pi r^2 h + 4/3 pi r^3.
    out.volume = std::numbers::pi_v<float> * r * r * (cylinder + 4.0f / 3.0f * r);
    return out;
}

}  // namespace Engine

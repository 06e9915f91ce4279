/*
 * Builds a Bullet box from the size and scale, and reports each change of centre or size through
 * ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

detail::ColliderShape BoxCollider::BuildShape(const Vector3& scale) const {
    // Mirrored scales count as positive, and an edge is at least 1e-4 so a flat box keeps some
    // thickness. Size 2 at scale -3 gives half 3.
    Vector3 half(std::max(std::fabs(size_.x * scale.x), 1e-4f) * 0.5f, std::max(std::fabs(size_.y * scale.y), 1e-4f) * 0.5f,
                 std::max(std::fabs(size_.z * scale.z), 1e-4f) * 0.5f);
    detail::ColliderShape out;
    auto box = std::make_unique<btBoxShape>(PhysicsWorld::ToBullet(half));
    detail::FitBoxMargin(*box, PhysicsWorld::ToBullet(half));
    out.shape = std::move(box);
    out.volume = 8.0f * half.x * half.y * half.z;
    return out;
}

}  // namespace Engine

#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }  // = 0.5; scaled by the largest axis of the node's scale
    void SetRadius(float radius);

private:
    detail::ColliderShape BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

    Vector3 center_ = Vector3::Zero();
    float radius_ = 0.5f;
};

}  // namespace Engine

#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }  // = 0.5
    void SetRadius(float radius);
    float Height() const { return height_; }  // = 2, end to end (at least twice the radius)
    void SetHeight(float height);
    int Direction() const { return direction_; }  // the axis: 0 X, 1 Y (default), 2 Z
    void SetDirection(int direction);

private:
    detail::ColliderShape BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

    Vector3 center_ = Vector3::Zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Engine

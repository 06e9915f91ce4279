/*
 * Holds a box's centre and full edge lengths, and supplies the base collider with the shape and
 * centre derived from them.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 Size() const { return size_; }  // = (1, 1, 1)
    void SetSize(const Vector3& size);

private:
    // Covers the size only; the centre goes separately through ShapeCenter.
    detail::ColliderShape BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

    Vector3 center_ = Vector3::Zero();
    Vector3 size_ = Vector3::One();
};

}  // namespace Engine

#pragma once
#include "engine/physics2d/Collider2D.h"

namespace Engine {

// Scaled by the larger of the object's X and Y scale.
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; MarkShapeChanged(); }

protected:
    void BuildShapes(ShapeSink2D& sink, const Vector2& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine

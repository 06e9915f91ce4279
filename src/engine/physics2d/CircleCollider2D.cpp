/*
 * Emits one circle at the scaled offset; absolute scales keep a mirrored object's radius from
 * turning negative.
 */
#include "engine/physics2d/CircleCollider2D.h"

namespace Engine {

void CircleCollider2D::BuildShapes(ShapeSink2D& sink, const Vector2& scale) const {
    sink.Circle(Vector2::Scale(Offset(), scale), radius_ * Mathf::Max(Mathf::Abs(scale.x), Mathf::Abs(scale.y)));
}

}  // namespace Engine

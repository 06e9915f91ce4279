/*
 * Emits one edge for each pair of neighbouring points, so fewer than two points give no shape.
 */
#include "engine/physics2d/EdgeCollider2D.h"

namespace Engine {

void EdgeCollider2D::BuildShapes(ShapeSink2D& sink, const Vector2& scale) const {
    for (size_t i = 1; i < points_.size(); ++i)
        sink.Edge(Vector2::Scale(points_[i - 1] + Offset(), scale), Vector2::Scale(points_[i] + Offset(), scale));
}

}  // namespace Engine

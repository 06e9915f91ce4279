/*
 * Places the box by scaling its offset and half size per axis. A negative scale reverses the
 * corner order, which the hull built in the sink puts right.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <array>

namespace Engine {

void BoxCollider2D::BuildShapes(ShapeSink2D& sink, const Vector2& scale) const {
    const Vector2 center = Vector2::Scale(Offset(), scale);
    const Vector2 half = Vector2::Scale(size_, scale) * 0.5f;
    const std::array<Vector2, 4> corners{center + Vector2(-half.x, -half.y), center + Vector2(half.x, -half.y),
                                         center + Vector2(half.x, half.y), center + Vector2(-half.x, half.y)};
    sink.Polygon(corners);
}

}  // namespace Engine

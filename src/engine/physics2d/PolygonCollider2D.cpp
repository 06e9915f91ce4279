/*
 * Adds the offset to each point before scaling, then hands all points over as one polygon, whose
 * convex hull is used.
 */
#include "engine/physics2d/PolygonCollider2D.h"

namespace Engine {

void PolygonCollider2D::BuildShapes(ShapeSink2D& sink, const Vector2& scale) const {
    std::vector<Vector2> placed;
    placed.reserve(points_.size());
    for (const Vector2& p : points_) placed.push_back(Vector2::Scale(p + Offset(), scale));
    sink.Polygon(placed);
}

}  // namespace Engine

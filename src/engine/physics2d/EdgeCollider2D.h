#pragma once
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace Engine {

// A line through its points, hit from either side.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return points_; }
    void SetPoints(std::vector<Vector2> points) { points_ = std::move(points); MarkShapeChanged(); }

protected:
    void BuildShapes(ShapeSink2D& sink, const Vector2& scale) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace Engine

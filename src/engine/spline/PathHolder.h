#pragma once
#include "engine/core/Behaviour.h"
#include "engine/spline/BezierPath.h"
#include "engine/spline/VertexPath.h"

namespace Engine {

// A scene's path: the authored Bézier path and the vertex path sampled from it, in world space.
class PathHolder final : public Behaviour {
public:
    // Samples the path every `spacing` world units (at least 0.01).
    void SetPath(BezierPath bezier, float spacing);
    const BezierPath& Bezier() const { return bezier_; }
    const VertexPath& Path() const { return path_; }
    VertexPath& Path() { return path_; }
    float Spacing() const { return spacing_; }

private:
    BezierPath bezier_;
    VertexPath path_;
    float spacing_ = 1.0f;  // world units
};

}  // namespace Engine

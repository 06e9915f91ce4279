/*
 * Keeps a Bézier path and resamples its vertex path whenever SetPath replaces it.
 */
#include "engine/spline/PathHolder.h"

#include <algorithm>
#include <utility>

namespace Engine {

void PathHolder::SetPath(BezierPath bezier, float spacing) {
    bezier_ = std::move(bezier);
    spacing_ = std::max(spacing, 0.01f);
    path_ = VertexPath::FromBezier(bezier_, spacing_);
}

}  // namespace Engine

#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

// A chain of cubic Bézier segments through anchor points, open or closed. Points are stored as
// anchor, control, control, anchor, ...; a closed path's last segment runs from the last anchor back to the first.
class BezierPath {
public:
    BezierPath() = default;

    // The anchors joined by smooth segments: each anchor's two control handles lie on the line that bisects the
    // angle to its neighbours, at controlSpacing times the distance to each neighbour.
    static BezierPath AutoSmoothed(std::span<const Vector3> anchors, bool closed, float controlSpacing = 0.3f);
    // Anchors with their handles: a0, c0a, c0b, a1, ... (3n + 1 points open, 3n points closed). A count
    // that fits neither is an error: logged, and the path is empty.
    static BezierPath FromPoints(std::vector<Vector3> points, bool closed);

    bool IsClosed() const { return closed_; }
    int32_t NumSegments() const;
    int32_t NumAnchors() const;
    const std::vector<Vector3>& Points() const { return points_; }
    std::array<Vector3, 4> SegmentPoints(int32_t segment) const;
    Vector3 Evaluate(int32_t segment, float t) const;

private:
    std::vector<Vector3> points_;
    bool closed_ = false;
};

}  // namespace Engine

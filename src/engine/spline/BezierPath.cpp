/*
 * Builds chains of cubic curves and evaluates them by segment and parameter. The points lie in one
 * flat array with an anchor at every third place, so counts and segment starts follow from its
 * size alone. Both factories return an empty path on bad input.
 */
#include "engine/spline/BezierPath.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/io/Log.h"

namespace Engine {

BezierPath BezierPath::AutoSmoothed(std::span<const Vector3> anchors, bool closed, float controlSpacing) {
    BezierPath path;
    path.closed_ = closed;
    const auto n = static_cast<int32_t>(anchors.size());
    if (n < 2) {
        Log::Error("BezierPath: a path needs at least 2 anchors, got " + std::to_string(n) + "; the path is empty");
        return path;
    }
    // Four anchors need 12 points when closed, but 10 when open: the first anchor plus three for
    // each of three segments.
    path.points_.resize(static_cast<size_t>(closed ? 3 * n : 3 * n - 2));
    const auto total = static_cast<int32_t>(path.points_.size());
    // Wraps the index, so the handle before anchor 0 of a closed path lands in the last slot.
    auto at = [&](int32_t i) -> Vector3& { return path.points_[static_cast<size_t>((i % total + total) % total)]; };
    for (int32_t i = 0; i < n; ++i) at(3 * i) = anchors[static_cast<size_t>(i)];
    for (int32_t i = 0; i < n; ++i) {
        const Vector3 anchor = anchors[static_cast<size_t>(i)];
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i < n - 1;
        Vector3 dir;
        float toPrev = 0.0f, toNext = 0.0f;
        if (hasPrev) {
            Vector3 offset = anchors[static_cast<size_t>((i - 1 + n) % n)] - anchor;
            dir += offset.Normalized();
            toPrev = offset.Magnitude();
        }
        if (hasNext) {
            Vector3 offset = anchors[static_cast<size_t>((i + 1) % n)] - anchor;
            dir -= offset.Normalized();
            // Negative because dir points towards the previous anchor. For anchors at 0, 10 and 30
            // on a line and spacing 0.3, the middle one gets handles at 7 and 16.
            toNext = -offset.Magnitude();
        }
        dir = dir.Normalized();
        if (hasPrev) at(3 * i - 1) = anchor + dir * toPrev * controlSpacing;
        if (hasNext) at(3 * i + 1) = anchor + dir * toNext * controlSpacing;
    }
    // Runs after the loop because it replaces the end handles using the neighbours' finished ones.
    if (!closed) {
        // An end anchor has one handle: half-way to its neighbour's near handle.
        path.points_[1] = (path.points_[0] + path.points_[2]) * 0.5f;
        path.points_[static_cast<size_t>(total - 2)] =
            (path.points_[static_cast<size_t>(total - 1)] + path.points_[static_cast<size_t>(total - 3)]) * 0.5f;
    }
    return path;
}

BezierPath BezierPath::FromPoints(std::vector<Vector3> points, bool closed) {
    BezierPath path;
    path.closed_ = closed;
    const size_t n = points.size();
    // Seven open points make two segments, and so do six closed ones.
    const bool fits = closed ? (n >= 3 && n % 3 == 0) : (n >= 4 && n % 3 == 1);
    if (!fits) {
        Log::Error("BezierPath: " + std::to_string(n) + " points do not make whole " +
                   (closed ? "closed" : "open") + " segments; the path is empty");
        return path;
    }
    path.points_ = std::move(points);
    return path;
}

int32_t BezierPath::NumSegments() const {
    const auto n = static_cast<int32_t>(points_.size());
    if (n == 0) return 0;
    return closed_ ? n / 3 : (n - 1) / 3;
}

int32_t BezierPath::NumAnchors() const {
    const auto n = static_cast<int32_t>(points_.size());
    if (n == 0) return 0;
    // Seven open points give (7 + 2) / 3 = 3 anchors.
    return closed_ ? n / 3 : (n + 2) / 3;
}

std::array<Vector3, 4> BezierPath::SegmentPoints(int32_t segment) const {
    ENGINE_ASSERT(segment >= 0 && segment < NumSegments(), "segment index outside the path");
    if (segment < 0 || segment >= NumSegments()) return {};
    const size_t n = points_.size();
    const size_t i = static_cast<size_t>(segment) * 3;
    // Only a closed path's last segment wraps: with 6 points, segment 1 uses points 3, 4, 5 and 0.
    return {points_[i], points_[i + 1], points_[i + 2], points_[(i + 3) % n]};
}

// At t = 0 and t = 1 the result is the segment's first and last anchor, so neighbouring segments
// meet. t is not clamped.
Vector3 BezierPath::Evaluate(int32_t segment, float t) const {
    const auto p = SegmentPoints(segment);
    const float u = 1.0f - t;
    return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) + p[3] * (t * t * t);
}

}  // namespace Engine

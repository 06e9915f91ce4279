/*
 * Turns a curve into a chain of nearly evenly spaced vertices and answers queries by distance
 * along it or by nearest position. FromBezier samples the curve, and the constructor runs Build,
 * which derives directions and running distances from the points; they must be rebuilt if the
 * points change. Distance queries go through WrapDistance and SegmentAt to get a segment and a
 * fraction t within it. Nearest-position queries project onto segments and turn the best hit back
 * into a distance with ProjectedDistance.
 */
#include "engine/spline/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Assert.h"
#include "engine/io/Log.h"
#include "engine/spline/BezierPath.h"

namespace Engine {

namespace {
constexpr float kMinSpacing = 0.01f;
// Bounds the work for a huge segment and keeps the conversion to an integer in range.
constexpr int32_t kMaxDivisionsPerSegment = 100000;
}  // namespace

VertexPath::VertexPath(std::vector<Vector3> points, bool closed) : points_(std::move(points)), closed_(closed) {
    Build();
}

VertexPath VertexPath::FromBezier(const BezierPath& path, float spacing) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(spacing >= kMinSpacing)) {
        Log::Error("VertexPath: a spacing of " + std::to_string(spacing) + " is too small; sampled every " +
                   std::to_string(kMinSpacing));
        spacing = kMinSpacing;
    }
    std::vector<Vector3> points;
    const int32_t segments = path.NumSegments();
    if (segments == 0) return VertexPath(std::move(points), path.IsClosed());
    Vector3 previous = path.Evaluate(0, 0.0f);
    points.push_back(previous);
    // Length walked since the last vertex. It carries over from one segment to the next, so
    // vertices keep their spacing across anchors and do not have to fall on them.
    float sinceLast = 0.0f;
    for (int32_t s = 0; s < segments; ++s) {
        const auto p = path.SegmentPoints(s);
        const float controlNet = Vector3::Distance(p[0], p[1]) + Vector3::Distance(p[1], p[2]) +
                                 Vector3::Distance(p[2], p[3]);
        // A rough length that only sets the step count. A straight segment of length 10 with its
        // handles in order gives 10 + 5 = 15, so 150 steps at spacing 1.
        const float estimate = Vector3::Distance(p[0], p[3]) + controlNet * 0.5f;
        // Ten steps per spacing keep the arc length within a fraction of a percent of the curve's.
        const float wanted = std::ceil(estimate / spacing * 10.0f);
        // The lower bound of 1 keeps a segment of zero length from dividing by zero below.
        const auto divisions = static_cast<int32_t>(std::clamp(wanted, 1.0f, float(kMaxDivisionsPerSegment)));
        for (int32_t k = 1; k <= divisions; ++k) {
            const Vector3 point = path.Evaluate(s, static_cast<float>(k) / static_cast<float>(divisions));
            sinceLast += Vector3::Distance(previous, point);
            // Places a vertex back along the step by the overshoot. At spacing 1, a walked length
            // of 0.95 plus a step of 0.1 puts it 0.05 before the new point and carries 0.05 on. It
            // loops because one step can be longer than the spacing.
            while (sinceLast >= spacing) {
                const float overshoot = sinceLast - spacing;
                const Vector3 placed = point + (previous - point).Normalized() * overshoot;
                points.push_back(placed);
                sinceLast = overshoot;
                previous = placed;
            }
            previous = point;
        }
    }
    // At spacing 1, a loop about 10.3 long has its last vertex about 0.3 from the first; it is
    // dropped, and the closing segment becomes about 1.3 long.
    if (path.IsClosed()) {
        // The closing segment takes the remainder; a last vertex almost on the first would make it a sliver.
        if (points.size() > 2 && Vector3::Distance(points.back(), points.front()) < spacing * 0.5f) points.pop_back();
    } else if (Vector3::Distance(points.back(), previous) > 1e-4f) {
        // An open path ends exactly at the curve's end, so its last segment may be shorter than
        // the spacing. The small threshold avoids a duplicate vertex.
        points.push_back(previous);
    }
    return VertexPath(std::move(points), path.IsClosed());
}

void VertexPath::Build() {
    const auto n = static_cast<int32_t>(points_.size());
    tangents_.assign(points_.size(), Vector3::Forward());
    normals_.assign(points_.size(), Vector3::Right());
    ups_.assign(points_.size(), Vector3::Up());
    // A closed path has one more entry than vertices, for the arrival back at the first. A square
    // of side 1 gives 0, 1, 2, 3, 4, so segment + 1 is a valid index for the closing segment too.
    cumulative_.assign(points_.size() + (closed_ && n > 0 ? 1 : 0), 0.0f);
    if (n == 0) {
        length_ = 0.0f;
        return;
    }
    for (int32_t i = 1; i < n; ++i) cumulative_[size_t(i)] = cumulative_[size_t(i - 1)] + Vector3::Distance(points_[size_t(i)], points_[size_t(i - 1)]);
    if (closed_) cumulative_[size_t(n)] = cumulative_[size_t(n - 1)] + Vector3::Distance(points_.front(), points_.back());
    length_ = cumulative_.back();

    for (int32_t i = 0; i < n; ++i) {
        // The tangent runs from the previous to the next vertex; at the ends of an open path the
        // vertex itself stands in for the missing neighbour.
        const int32_t prev = closed_ ? (i - 1 + n) % n : std::max(i - 1, 0);
        const int32_t next = closed_ ? (i + 1) % n : std::min(i + 1, n - 1);
        Vector3 tangent = (points_[size_t(next)] - points_[size_t(prev)]).Normalized();
        // Coinciding neighbours, or a single vertex, give no direction, so the previous vertex's
        // tangent is carried on.
        if (tangent == Vector3::Zero()) tangent = i > 0 ? tangents_[size_t(i - 1)] : Vector3::Forward();
        // The normal is horizontal. On a vertical stretch the cross product vanishes, and the
        // previous normal is kept instead.
        Vector3 right = Vector3::Cross(Vector3::Up(), tangent).Normalized();
        if (right == Vector3::Zero()) right = i > 0 ? normals_[size_t(i - 1)] : Vector3::Right();
        tangents_[size_t(i)] = tangent;
        normals_[size_t(i)] = right;
        ups_[size_t(i)] = Vector3::Cross(tangent, right).Normalized();
    }
}

// Indices are not wrapped, even on a closed path. Where the assertion does not stop the program,
// an index out of range gives a default value, as in the accessors below.
Vector3 VertexPath::GetPoint(int32_t index) const {
    ENGINE_ASSERT(index >= 0 && index < NumPoints(), "vertex index outside the path");
    if (index < 0 || index >= NumPoints()) return Vector3::Zero();
    return points_[size_t(index)];
}

Vector3 VertexPath::GetTangent(int32_t index) const {
    ENGINE_ASSERT(index >= 0 && index < NumPoints(), "vertex index outside the path");
    if (index < 0 || index >= NumPoints()) return Vector3::Forward();
    return tangents_[size_t(index)];
}

Vector3 VertexPath::GetNormal(int32_t index) const {
    ENGINE_ASSERT(index >= 0 && index < NumPoints(), "vertex index outside the path");
    if (index < 0 || index >= NumPoints()) return Vector3::Right();
    return normals_[size_t(index)];
}

Vector3 VertexPath::GetUp(int32_t index) const {
    ENGINE_ASSERT(index >= 0 && index < NumPoints(), "vertex index outside the path");
    if (index < 0 || index >= NumPoints()) return Vector3::Up();
    return ups_[size_t(index)];
}

float VertexPath::DistanceAtVertex(int32_t index) const {
    ENGINE_ASSERT(index >= 0 && index < NumPoints(), "vertex index outside the path");
    if (index < 0 || index >= NumPoints()) return 0.0f;
    return cumulative_[size_t(index)];
}

int32_t VertexPath::NumSegments() const {
    const int32_t n = NumPoints();
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

// Needs a valid segment and at least one vertex. The modulo matters for the closing segment: with
// 4 vertices, segment 3 runs from 3 to 0.
VertexPath::Segment VertexPath::SegmentByIndex(int32_t segment) const {
    const int32_t n = NumPoints();
    return {segment, (segment + 1) % n};
}

float VertexPath::WrapDistance(float distance) const {
    // NaN, infinite distances and paths without length all map to 0.
    if (!(length_ > 0.0f) || !std::isfinite(distance)) return 0.0f;
    if (!closed_) return std::clamp(distance, 0.0f, length_);
    // With length 10, a closed path turns 23 into 3, -3 into 7 and 10 into 0, while an open path
    // clamps and can return the full length.
    float wrapped = std::fmod(distance, length_);
    if (wrapped < 0.0f) wrapped += length_;
    return wrapped < length_ ? wrapped : 0.0f;  // a tiny negative remainder can round up to the length
}

// Returns -1 with t at 0 when the path has fewer than two vertices; callers must check this before
// using the segment.
int32_t VertexPath::SegmentAt(float distance, float& t) const {
    t = 0.0f;
    const int32_t segments = NumSegments();
    if (segments == 0) return -1;
    const float d = WrapDistance(distance);
    // The last vertex at or before d, among the segments' starts.
    auto begin = cumulative_.begin();
    // The search leaves out the final entry, so the end of an open path falls in the last segment.
    // With distances 0, 1, 2, 3, d = 1.5 gives segment 1 and t = 0.5, and d = 3 gives segment 2
    // and t = 1.
    auto it = std::upper_bound(begin, begin + segments, d);
    const auto segment = static_cast<int32_t>(std::max<std::ptrdiff_t>(it - begin - 1, 0));
    const float from = cumulative_[size_t(segment)];
    const float span = cumulative_[size_t(segment + 1)] - from;
    t = span > 0.0f ? std::clamp((d - from) / span, 0.0f, 1.0f) : 0.0f;
    return segment;
}

Vector3 VertexPath::GetPointAtDistance(float distance) const {
    if (points_.empty()) return Vector3::Zero();
    float t;
    const int32_t s = SegmentAt(distance, t);
    if (s < 0) return points_.front();
    const Segment seg = SegmentByIndex(s);
    return Vector3::LerpUnclamped(points_[size_t(seg.from)], points_[size_t(seg.to)], t);
}

Vector3 VertexPath::GetDirectionAtDistance(float distance) const {
    if (points_.empty()) return Vector3::Forward();
    float t;
    const int32_t s = SegmentAt(distance, t);
    if (s < 0) return tangents_.front();
    const Segment seg = SegmentByIndex(s);
    // Blending the vertex tangents makes the direction turn gradually instead of jumping at each
    // vertex.
    Vector3 dir = Vector3::LerpUnclamped(tangents_[size_t(seg.from)], tangents_[size_t(seg.to)], t).Normalized();
    // Opposite tangents can cancel out; the segment's first one is used then.
    return dir == Vector3::Zero() ? tangents_[size_t(seg.from)] : dir;
}

Vector3 VertexPath::GetNormalAtDistance(float distance) const {
    if (points_.empty()) return Vector3::Right();
    float t;
    const int32_t s = SegmentAt(distance, t);
    if (s < 0) return normals_.front();
    const Segment seg = SegmentByIndex(s);
    Vector3 right = Vector3::LerpUnclamped(normals_[size_t(seg.from)], normals_[size_t(seg.to)], t).Normalized();
    return right == Vector3::Zero() ? normals_[size_t(seg.from)] : right;
}

Quaternion VertexPath::GetRotationAtDistance(float distance) const {
    const Vector3 forward = GetDirectionAtDistance(distance);
    // The blended normal need not be exactly perpendicular to the blended direction, so up is
    // derived from both and is perpendicular to forward.
    const Vector3 up = Vector3::Cross(forward, GetNormalAtDistance(distance));
    return Quaternion::LookRotation(forward, up);
}

PathPoint VertexPath::GetPathPointAtDistance(float distance) const {
    PathPoint point;
    point.position = GetPointAtDistance(distance);
    point.direction = GetDirectionAtDistance(distance);
    point.distance = WrapDistance(distance);
    float t;
    const int32_t s = SegmentAt(distance, t);
    // The vertex ahead of the position, which is vertex 0 on a closed path's last segment.
    point.nextVertexIndex = s < 0 ? 0 : SegmentByIndex(s).to;
    return point;
}

int32_t VertexPath::GetClosestVertexIndexAtDistance(float distance) const {
    float t;
    const int32_t s = SegmentAt(distance, t);
    if (s < 0) return 0;
    const Segment seg = SegmentByIndex(s);
    // Exactly half-way counts as the later vertex.
    return t < 0.5f ? seg.from : seg.to;
}

float VertexPath::ProjectOnSegment(int32_t segment, const Vector3& position, float& sqrDistance) const {
    const Segment seg = SegmentByIndex(segment);
    const Vector3 a = points_[size_t(seg.from)];
    const Vector3 ab = points_[size_t(seg.to)] - a;
    const float lengthSq = ab.SqrMagnitude();
    // Clamping keeps the foot on the segment: for a length of 4 and a foot 6 along, t is 1. A
    // segment of zero length uses its start.
    const float t = lengthSq > 0.0f ? std::clamp(Vector3::Dot(position - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    // The squared distance is enough for comparing segments and avoids a square root.
    sqrDistance = (position - (a + ab * t)).SqrMagnitude();
    return t;
}

PathDistance VertexPath::ProjectedDistance(int32_t segment, float along) const {
    const float from = cumulative_[size_t(segment)];
    const float distance = WrapDistance(from + (cumulative_[size_t(segment + 1)] - from) * along);
    float t;
    // The segment is looked up again because a hit on its very end belongs to the next one.
    // Segment 0 with along = 1 gives vertex 2 on a longer path.
    return {distance, SegmentByIndex(SegmentAt(distance, t)).to};
}

PathDistance VertexPath::GetClosestDistanceAlongPath(const Vector3& position, int32_t resolution) const {
    const int32_t segments = NumSegments();
    // Vertex index -1 marks an empty path, 0 a single vertex.
    if (segments == 0) return {0.0f, points_.empty() ? -1 : 0};
    int32_t first = 0, count = segments;
    // Above 1, only each resolution-th vertex is compared first, then the segments within that
    // many steps of the best one. This saves work, but the result is exact only if the nearest
    // segment lies in that window; otherwise all segments are tested.
    if (resolution > 1) {
        const int32_t n = NumPoints();
        int32_t nearest = 0;
        float best = std::numeric_limits<float>::infinity();
        for (int32_t i = 0; i < n; i += resolution) {
            const float d = (points_[size_t(i)] - position).SqrMagnitude();
            if (d < best) best = d, nearest = i;
        }
        first = nearest - resolution;
        count = 2 * resolution;
        if (!closed_) {
            first = std::max(first, 0);
            // Cuts the window at the path's end. With 9 segments, resolution 4 and nearest vertex
            // 8, segments 4 to 8 are tested.
            count = std::min(nearest + resolution, segments) - first;
        } else {
            // A window longer than the loop would test segments twice.
            count = std::min(count, segments);
        }
    }
    int32_t bestSegment = 0;
    float bestT = 0.0f, best = std::numeric_limits<float>::infinity();
    for (int32_t k = 0; k < count; ++k) {
        // On a closed path first can be negative: -4 with 20 segments becomes 16.
        const int32_t s = ((first + k) % segments + segments) % segments;
        float d;
        const float t = ProjectOnSegment(s, position, d);
        if (d < best) best = d, bestSegment = s, bestT = t;
    }
    return ProjectedDistance(bestSegment, bestT);
}

// Finds the nearest vertex, then projects only onto the two segments that touch it. With uneven
// spacing, the nearest point may lie on a long segment whose ends are both farther away.
PathDistance VertexPath::FastClosestDistance(const Vector3& position) const {
    const int32_t segments = NumSegments();
    if (segments == 0) return {0.0f, points_.empty() ? -1 : 0};
    const int32_t n = NumPoints();
    int32_t nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < n; ++i) {
        const float d = (points_[size_t(i)] - position).SqrMagnitude();
        if (d < best) best = d, nearest = i;
    }
    int32_t bestSegment = -1;
    float bestT = 0.0f, bestD = std::numeric_limits<float>::infinity();
    // Segment i starts at vertex i, so the touching segments are nearest - 1 and nearest; at an
    // end of an open path one of them is missing and is skipped below.
    const int32_t before = closed_ ? (nearest - 1 + n) % n : nearest - 1;
    for (int32_t s : {before, nearest}) {
        if (s < 0 || s >= segments) continue;
        float d;
        const float t = ProjectOnSegment(s, position, d);
        if (d < bestD) bestD = d, bestSegment = s, bestT = t;
    }
    return ProjectedDistance(bestSegment, bestT);
}

// Walks from a known place while the distance keeps falling, so it finds a local minimum near the
// start rather than the nearest point of the whole path. An invalid start vertex falls back to the
// full search.
PathDistance VertexPath::FastClosestDistance(const Vector3& position, int32_t startVertex, bool reversed) const {
    const int32_t segments = NumSegments();
    const int32_t n = NumPoints();
    if (segments == 0 || startVertex < 0 || startVertex >= n) return FastClosestDistance(position);
    // Starts on the segment that ends at startVertex, which matches the next-vertex index the
    // distance queries return.
    int32_t segment = closed_ ? (startVertex - 1 + n) % n : std::clamp(startVertex - 1, 0, segments - 1);
    float best;
    float bestT = ProjectOnSegment(segment, position, best);
    auto step = [&](int32_t s, int32_t dir) {
        const int32_t next = s + dir;
        if (closed_) return (next + segments) % segments;
        return next >= 0 && next < segments ? next : -1;
    };
    bool moved = false;
    // The direction of travel is tried first, and the other only if no step that way came closer.
    for (int32_t dir : {reversed ? -1 : 1, reversed ? 1 : -1}) {
        if (moved) break;
        // The count limits the walk to one lap of a closed path.
        for (int32_t walked = 0; walked < segments; ++walked) {
            const int32_t next = step(segment, dir);
            if (next < 0) break;
            float d;
            const float t = ProjectOnSegment(next, position, d);
            // Equal distances end the walk too, so it does not drift along segments that are
            // equally near.
            if (!(d < best)) break;
            segment = next, best = d, bestT = t, moved = true;
        }
    }
    return ProjectedDistance(segment, bestT);
}

}  // namespace Engine

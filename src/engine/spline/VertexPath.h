#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class BezierPath;

// A place on a path: the position, the unit direction there, the distance along the path and the index of the
// vertex that ends the segment holding it.
struct PathPoint {
    Vector3 position;
    Vector3 direction;
    float distance = 0.0f;
    int32_t nextVertexIndex = 0;
};

// A distance along a path with the index of the vertex that ends its segment; -1 when nothing was found.
struct PathDistance {
    float distance = 0.0f;
    int32_t nextVertexIndex = -1;
};

// A path sampled into vertices joined by straight segments. Distances wrap round a closed path (any distance,
// negative or beyond the length, names a place on the loop) and are clamped to the ends of an open one.
// Directions are interpolated between the vertices' tangents; right is up x tangent, so with a forward
// tangent and world up it points to +X.
class VertexPath {
public:
    VertexPath() = default;
    VertexPath(std::vector<Vector3> points, bool closed);
    // The Bézier path sampled every `spacing` world units (at least 0.01) along its curve.
    static VertexPath FromBezier(const BezierPath& path, float spacing);

    bool IsClosed() const { return closed_; }
    float Length() const { return length_; }
    int32_t NumPoints() const { return static_cast<int32_t>(points_.size()); }
    Vector3 GetPoint(int32_t index) const;
    Vector3 GetTangent(int32_t index) const;
    Vector3 GetNormal(int32_t index) const;  // right
    Vector3 GetUp(int32_t index) const;
    float DistanceAtVertex(int32_t index) const;

    Vector3 GetPointAtDistance(float distance) const;
    Vector3 GetDirectionAtDistance(float distance) const;
    Vector3 GetNormalAtDistance(float distance) const;
    Quaternion GetRotationAtDistance(float distance) const;
    PathPoint GetPathPointAtDistance(float distance) const;
    // The vertex nearest the place at that distance.
    int32_t GetClosestVertexIndexAtDistance(float distance) const;

    // Exact search over every segment. resolution > 1 first compares every resolution-th vertex and then
    // projects onto the segments within resolution vertices of the nearest one (cheaper, may miss a nearer
    // stretch of a path that folds back on itself); 0 and 1 project onto every segment.
    PathDistance GetClosestDistanceAlongPath(const Vector3& position, int32_t resolution = 0) const;
    // The nearest vertex, then the nearer of its two segments.
    PathDistance FastClosestDistance(const Vector3& position) const;
    // A walk from the segment ending at startVertex, first against the path's direction when reversed, while
    // the segments come nearer. A hint outside the path starts the plain fast search.
    PathDistance FastClosestDistance(const Vector3& position, int32_t startVertex, bool reversed) const;

private:
    struct Segment {
        int32_t from = 0;
        int32_t to = 0;
    };
    void Build();
    float WrapDistance(float distance) const;
    // The segment holding the (wrapped) distance and the fraction along it.
    int32_t SegmentAt(float distance, float& t) const;
    Segment SegmentByIndex(int32_t segment) const;
    int32_t NumSegments() const;
    float ProjectOnSegment(int32_t segment, const Vector3& position, float& sqrDistance) const;
    PathDistance ProjectedDistance(int32_t segment, float along) const;

    std::vector<Vector3> points_;
    std::vector<Vector3> tangents_;
    std::vector<Vector3> normals_;
    std::vector<Vector3> ups_;
    std::vector<float> cumulative_;  // distance at each vertex; a closed path's extra last entry is the length
    float length_ = 0.0f;
    bool closed_ = false;
};

}  // namespace Engine

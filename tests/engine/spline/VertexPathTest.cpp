/*
 * Checks paths made of straight stretches between vertices, either sampled from a Bezier path or
 * given directly. Most tests use one closed loop close to a circle, where lengths, directions and
 * positions can be worked out by hand; the others use short open paths and bad input. Distance
 * along the path is the common measure: tests turn a distance into a point and turn points back
 * into distances, with the full search as the reference for the fast one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/io/Log.h"
#include "engine/spline/BezierPath.h"
#include "engine/spline/VertexPath.h"
#include "support/VectorAsserts.h"

using Engine::BezierPath;
using Engine::Vector3;
using Engine::VertexPath;

namespace {

constexpr float kPi = 3.14159265f;

// Spaces the anchors evenly in the XZ plane, starting at (0, 0, radius) and turning towards +X.
// With 8 anchors and radius 20, anchor 2 has the angle pi/2 and is (20, 0, 0). The first anchor is
// not repeated at the end; closing the loop is left to the path.
std::vector<Vector3> CircleAnchors(int count, float radius) {
    std::vector<Vector3> anchors;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        anchors.emplace_back(radius * std::sin(a), 0.0f, radius * std::cos(a));
    }
    return anchors;
}

// A loop of radius 20 through 8 anchors, sampled every metre.
VertexPath Loop() {
    auto anchors = CircleAnchors(8, 20.0f);
    return VertexPath::FromBezier(BezierPath::AutoSmoothed(anchors, true), 1.0f);
}

using TestSupport::ExpectNear;

}  // namespace

TEST(VertexPath, ClosedCircleHasTheCircumferenceAndEvenSpacing) {
    const VertexPath path = Loop();
    EXPECT_TRUE(path.IsClosed());
    // The circumference is about 125.7, so the 1% margin is about 1.26. It is needed because a
    // smoothed curve through 8 anchors, cut into straight stretches, only approximates a circle.
    EXPECT_NEAR(path.Length(), 2.0f * kPi * 20.0f, 2.0f * kPi * 20.0f * 0.01f);
    // Without this, a path with hardly any points would pass the loop below unchecked. That loop
    // compares neighbours by index, so it does not cover the closing stretch.
    ASSERT_GT(path.NumPoints(), 100);
    for (int32_t i = 1; i < path.NumPoints(); ++i)
        EXPECT_NEAR(path.DistanceAtVertex(i) - path.DistanceAtVertex(i - 1), 1.0f, 0.01f) << i;
}

TEST(VertexPath, DistancesWrapRoundAClosedPath) {
    const VertexPath path = Loop();
    const float length = path.Length();
    // These stay below the length of about 125.7, so a wrapped distance must come back as d
    // itself.
    for (float d : {0.0f, 3.3f, 40.0f, 120.5f}) {
        SCOPED_TRACE(d);
        ExpectNear(path.GetPointAtDistance(d + length), path.GetPointAtDistance(d));
        // The margin is wider because float rounding grows with the size of the distance.
        ExpectNear(path.GetPointAtDistance(d + 3.0f * length), path.GetPointAtDistance(d), 5e-3f);
        ExpectNear(path.GetPointAtDistance(d - length), path.GetPointAtDistance(d));
        ExpectNear(path.GetDirectionAtDistance(d + length), path.GetDirectionAtDistance(d));
        const Engine::PathPoint wrapped = path.GetPathPointAtDistance(d + length);
        EXPECT_NEAR(wrapped.distance, d, 1e-3f);
        EXPECT_EQ(wrapped.nextVertexIndex, path.GetPathPointAtDistance(d).nextVertexIndex);
    }
    ExpectNear(path.GetPointAtDistance(-5.0f), path.GetPointAtDistance(length - 5.0f));
    EXPECT_NEAR(path.GetPathPointAtDistance(-5.0f).distance, length - 5.0f, 1e-3f);
    // The last stretch closes the loop: its next vertex is the first.
    EXPECT_EQ(path.GetPathPointAtDistance(length - 0.01f).nextVertexIndex, 0);
}

TEST(VertexPath, PointDirectionAndNormalsFollowTheCircle) {
    const VertexPath path = Loop();
    // The first anchor is (0, 0, 20) and the loop runs towards +X: direction +X, right -Z, up +Y.
    const Engine::PathPoint start = path.GetPathPointAtDistance(0.0f);
    ExpectNear(start.position, Vector3(0, 0, 20));
    ExpectNear(start.direction, Vector3(1, 0, 0), 0.02f);
    EXPECT_EQ(start.nextVertexIndex, 1);
    // The normal is up x direction: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). On this loop it points
    // towards the centre.
    ExpectNear(path.GetNormal(0), Vector3(0, 0, -1), 0.02f);
    ExpectNear(path.GetUp(0), Vector3(0, 1, 0), 0.02f);
    ExpectNear(path.GetRotationAtDistance(0.0f) * Vector3::Forward(), Vector3(1, 0, 0), 0.02f);
    // A quarter of the way round.
    ExpectNear(path.GetPointAtDistance(path.Length() / 4.0f), Vector3(20, 0, 0), 0.2f);
}

TEST(VertexPath, ClosestDistanceOfAPointOnThePathIsItsDistance) {
    const VertexPath path = Loop();
    for (float d : {0.0f, 0.5f, 17.25f, 60.0f, 110.0f, path.Length() - 0.5f}) {
        // The resolution must not change the answer for a point that lies on the path.
        for (int32_t resolution : {0, 1, 4}) {
            SCOPED_TRACE(testing::Message() << "d " << d << " resolution " << resolution);
            const Engine::PathDistance found = path.GetClosestDistanceAlongPath(path.GetPointAtDistance(d), resolution);
            EXPECT_NEAR(found.distance, d, 1e-3f);
            EXPECT_EQ(found.nextVertexIndex, path.GetPathPointAtDistance(d).nextVertexIndex);
        }
        // Off the path sideways: the same distance.
        const Vector3 beside = path.GetPointAtDistance(d) + path.GetNormalAtDistance(d) * 2.0f;
        // The point lies 2 units inside the loop. Its nearest place on the straight stretches can
        // shift a little from d, hence the wider margin.
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(beside).distance, d, 0.1f) << d;
    }
}

TEST(VertexPath, FastQueriesAgreeWithTheFullSearch) {
    const VertexPath path = Loop();
    for (float d : {0.2f, 9.7f, 33.0f, 71.4f, path.Length() - 0.3f}) {
        SCOPED_TRACE(d);
        const Vector3 position = path.GetPointAtDistance(d) + path.GetNormalAtDistance(d) * 1.5f;
        const Engine::PathDistance full = path.GetClosestDistanceAlongPath(position);
        const int32_t at = path.GetClosestVertexIndexAtDistance(d);
        // The hints below wrap with this count. Adding n before % matters because C++ keeps the
        // sign of the dividend: with at = 1 and n = 125, (1 - 4 + 125) % 125 is 122, while (1 - 4)
        // % 125 would be -3. The case with -1 stands for no hint.
        const int32_t n = path.NumPoints();
        struct Case { int32_t hint; bool reversed; };
        // A hint a few vertices behind a forward mover, ahead of a reversed one, and a stale hint the wrong way.
        for (Case c : {Case{(at - 4 + n) % n, false}, Case{(at + 4) % n, true}, Case{(at + 3) % n, false},
                       Case{(at - 3 + n) % n, true}, Case{-1, false}}) {
            SCOPED_TRACE(testing::Message() << "hint " << c.hint << " reversed " << c.reversed);
            const Engine::PathDistance fast = path.FastClosestDistance(position, c.hint, c.reversed);
            // Whatever the hint, the answer has to match the full search.
            EXPECT_NEAR(fast.distance, full.distance, 1e-3f);
            EXPECT_EQ(fast.nextVertexIndex, full.nextVertexIndex);
        }
        EXPECT_NEAR(path.FastClosestDistance(position).distance, full.distance, 1e-3f);
    }
}

TEST(VertexPath, OpenPathStopsAtItsEnds) {
    const VertexPath path({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false);
    EXPECT_FALSE(path.IsClosed());
    EXPECT_FLOAT_EQ(path.Length(), 20.0f);
    struct Case { float distance; Vector3 point; float clamped; int32_t next; };
    // Two legs of 10 make a length of 20. Distance 15 uses up the first leg and 5 of the second,
    // giving (5, 0, 10) with next vertex 2. Outside 0 to 20 the distance is clamped, and the next
    // vertex stays between 1 and 2, so it is a real vertex even at the end.
    for (Case c : {Case{-5.0f, {0, 0, 0}, 0.0f, 1}, Case{5.0f, {0, 0, 5}, 5.0f, 1}, Case{15.0f, {5, 0, 10}, 15.0f, 2},
                   Case{20.0f, {10, 0, 10}, 20.0f, 2}, Case{35.0f, {10, 0, 10}, 20.0f, 2}}) {
        SCOPED_TRACE(c.distance);
        const Engine::PathPoint p = path.GetPathPointAtDistance(c.distance);
        ExpectNear(p.position, c.point);
        EXPECT_FLOAT_EQ(p.distance, c.clamped);
        EXPECT_EQ(p.nextVertexIndex, c.next);
    }
    // Past the end the closest place is the end.
    EXPECT_FLOAT_EQ(path.GetClosestDistanceAlongPath({30, 0, 10}).distance, 20.0f);
    EXPECT_FLOAT_EQ(path.GetClosestDistanceAlongPath({0, 0, -8}).distance, 0.0f);
    // 12 is 2 past vertex 1 and 8 short of vertex 2, so vertex 1 is closer.
    EXPECT_EQ(path.GetClosestVertexIndexAtDistance(12.0f), 1);
    EXPECT_EQ(path.GetClosestVertexIndexAtDistance(40.0f), 2);
}

TEST(VertexPath, OpenBezierPathEndsOnItsLastAnchor) {
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 10}};
    // Four points form one cubic segment: an anchor, two control points and an anchor. The length
    // of 10 is no multiple of the spacing 3, so the end is reached only if the last anchor gets a
    // vertex of its own.
    const VertexPath path = VertexPath::FromBezier(BezierPath::FromPoints(points, false), 3.0f);
    EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
    ExpectNear(path.GetPoint(path.NumPoints() - 1), Vector3(0, 0, 10));
    ExpectNear(path.GetNormal(0), Vector3(1, 0, 0));  // right of a path heading +Z
}

TEST(VertexPath, BadInputIsLoggedAndGivesUsablePaths) {
    Engine::ScopedLogCapture log;
    const BezierPath wrongCount = BezierPath::FromPoints({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_EQ(wrongCount.NumSegments(), 0);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "2 points"));

    const VertexPath empty = VertexPath::FromBezier(wrongCount, 1.0f);
    EXPECT_EQ(empty.NumPoints(), 0);
    EXPECT_EQ(empty.Length(), 0.0f);
    ExpectNear(empty.GetPointAtDistance(5.0f), Vector3::Zero());
    // With no vertices there is nothing to index, so -1 is returned. The fast query has to do the
    // same even when given hint 4.
    EXPECT_EQ(empty.GetClosestDistanceAlongPath({1, 2, 3}).nextVertexIndex, -1);
    EXPECT_EQ(empty.FastClosestDistance({1, 2, 3}, 4, true).nextVertexIndex, -1);

    // A zero spacing would never advance: it is raised to the smallest spacing.
    const std::vector<Vector3> line{{0, 0, 0}, {0, 0, 0.1f}, {0, 0, 0.2f}, {0, 0, 0.3f}};
    const VertexPath fine = VertexPath::FromBezier(BezierPath::FromPoints(line, false), 0.0f);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "spacing"));
    EXPECT_NEAR(fine.Length(), 0.3f, 1e-3f);
    // 31 points make 30 stretches over a length of 0.3, so the smallest spacing is 0.01.
    EXPECT_EQ(fine.NumPoints(), 31);
}

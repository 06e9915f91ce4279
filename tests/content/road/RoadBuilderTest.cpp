/*
 * Tests the road first as plain geometry and then as an object in the engine. The geometry tests
 * turn a path into lane offsets and a surface mesh, whose vertices come in pairs, left edge then
 * right edge, and index it by that layout. The engine tests build the whole road and check its
 * collider, layer and barriers, then let boxes fall and slide on it. The path's normal points to
 * the right, so a negative side value means left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/road/RoadBuilder.h"
#include "content/scenes/TestRoadScene.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "support/EngineFixture.h"

namespace {

using Content::Road::RoadLayout;
using Engine::Vector3;

// Made from the scene's own loop, so the geometry tests measure the same curve that the built road
// is compared with.
Engine::VertexPath TestLoop() { return Engine::VertexPath::FromBezier(Content::TestRoad::Loop(), 2.0f); }

TEST(RoadBuilderTest, LanesSitSideBySideCentredOnThePath) {
    RoadLayout layout;
    // Lanes lie 3.5 m apart around zero: with four, the first is at -1.5 times 3.5 = -5.25, and
    // with three the middle one is on the path.
    EXPECT_EQ(Content::Road::LaneOffsets(layout), (std::vector<float>{-5.25f, -1.75f, 1.75f, 5.25f}));
    layout.laneCount = 3;
    EXPECT_EQ(Content::Road::LaneOffsets(layout), (std::vector<float>{-3.5f, 0.0f, 3.5f}));
    // Four lanes of 3.5 m reach 7 m to each side, so 1 m is left beyond the outer lanes.
    EXPECT_FLOAT_EQ(RoadLayout{}.HalfWidth(), 8.0f);
}

TEST(RoadBuilderTest, TheSurfaceFollowsThePathFacesUpAndClosesAtTheSeam) {
    const auto path = TestLoop();
    const float half = 8.0f;
    const auto mesh = Content::Road::BuildSurface(path, half);
    const int32_t n = path.NumPoints();
    // One pair for each path point and no copy of the first pair at the end; the closing quad goes
    // back to vertices 0 and 1.
    ASSERT_EQ(mesh.vertices.size(), static_cast<size_t>(2 * n));
    ASSERT_EQ(mesh.triangles.size(), static_cast<size_t>(6 * n));  // one quad per segment, the seam's included
    for (int32_t i = 0; i < n; ++i) {
        // The middle of a pair on the path point, together with the full width below, shows that
        // both edges are equally far from the path.
        const Vector3 mid = (mesh.vertices[2 * i] + mesh.vertices[2 * i + 1]) * 0.5f;
        EXPECT_LT(Vector3::Distance(mid, path.GetPoint(i)), 1e-3f) << i;
        EXPECT_NEAR(Vector3::Distance(mesh.vertices[2 * i], mesh.vertices[2 * i + 1]), 2 * half, 1e-3f) << i;
    }
    int32_t seamQuads = 0;
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const Vector3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
                      c = mesh.vertices[mesh.triangles[t + 2]];
        // Up to about 25 degrees of tilt passes; a triangle wound the wrong way gives a negative
        // value.
        EXPECT_GT(Vector3::Cross(b - a, c - a).Normalized().y, 0.9f) << "triangle " << t / 3;
        // The last pair has the indices 2n - 2 and 2n - 1, the first 0 and 1. A triangle that uses
        // both pairs can only lie across the seam.
        const bool usesLast = mesh.triangles[t] >= 2 * n - 2 || mesh.triangles[t + 1] >= 2 * n - 2 ||
                              mesh.triangles[t + 2] >= 2 * n - 2;
        const bool usesFirst = mesh.triangles[t] <= 1 || mesh.triangles[t + 1] <= 1 || mesh.triangles[t + 2] <= 1;
        if (usesLast && usesFirst) ++seamQuads;
    }
    EXPECT_EQ(seamQuads, 2);  // the two triangles joining the last vertex pair to the first
}

// Three points make two segments of 6 indices each, 12 in all, with nothing joining the end to the
// start. A single point has no segment and gives no triangles.
TEST(RoadBuilderTest, AnOpenPathLeavesItsEndsOpen) {
    Engine::VertexPath path({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false);
    const auto mesh = Content::Road::BuildSurface(path, 2.0f);
    EXPECT_EQ(mesh.triangles.size(), 12u);
    EXPECT_TRUE(Content::Road::BuildSurface(Engine::VertexPath({{0, 0, 0}}, false), 2.0f).triangles.empty());
}

float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    // The share of the way from a to b nearest to p, held between 0 and 1 so that a point past an
    // end is measured to that end. The ends must differ, or this divides by zero.
    const float t = std::clamp(Vector3::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
    return Vector3::Distance(p, a + ab * t);
}

TEST(RoadBuilderTest, WithAToleranceAQuadSpansThePathVerticesItStaysCloseToUpToItsSpan) {
    struct Case {
        const char* name;
        Engine::VertexPath path;
        float tolerance, maxSpan;
        size_t pairs;  // 0: fewer than the path's vertices
    };
    std::vector<Vector3> line;
    // 21 points 2 m apart; the 5 quads of the straight case need 6 pairs, as an open path has one
    // pair more than quads.
    for (int i = 0; i <= 20; ++i) line.push_back({0, 0, 2.0f * static_cast<float>(i)});
    const Case cases[] = {
        {"straight line", Engine::VertexPath(line, false), 0.002f, 8.0f, 6},  // 40 m in quads of 8 m
        {"test loop", TestLoop(), 0.002f, 8.0f, 0},
        {"test loop, looser", TestLoop(), 0.01f, 8.0f, 0},
    };
    const float half = 8.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& path = c.path;
        const auto mesh = Content::Road::BuildSurface(path, half, c.tolerance, c.maxSpan);
        const size_t pairs = mesh.vertices.size() / 2;
        if (c.pairs) {
            EXPECT_EQ(pairs, c.pairs);
        }
        EXPECT_LT(pairs, static_cast<size_t>(path.NumPoints()));
        // On a closed path the last pair is joined to the first, so there are as many quads as
        // pairs.
        const size_t quads = path.IsClosed() ? pairs : pairs - 1;
        ASSERT_EQ(mesh.triangles.size(), 6 * quads);
        // Each kept pair straddles a path vertex; every vertex between two pairs lies within the tolerance of
        // the quad's sides, and a quad spans no more than maxSpan of path.
        std::vector<int32_t> kept;
        // The index i is not reset between pairs, so the pairs must come in path order. If it runs
        // off the end, a pair lies on no path vertex.
        for (size_t k = 0, i = 0; k < pairs; ++k) {
            const Vector3 mid = (mesh.vertices[2 * k] + mesh.vertices[2 * k + 1]) * 0.5f;
            while (i < static_cast<size_t>(path.NumPoints()) && Vector3::Distance(mid, path.GetPoint(static_cast<int32_t>(i))) > 1e-3f) ++i;
            ASSERT_LT(i, static_cast<size_t>(path.NumPoints())) << "pair " << k;
            EXPECT_NEAR(Vector3::Distance(mesh.vertices[2 * k], mesh.vertices[2 * k + 1]), 2 * half, 1e-3f);
            kept.push_back(static_cast<int32_t>(i));
        }
        EXPECT_EQ(kept.front(), 0);
        // The point count stands for the start reached again after a full lap, which gives the
        // quad over the seam an end.
        if (path.IsClosed()) kept.push_back(path.NumPoints());
        for (size_t q = 0; q + 1 < kept.size(); ++q) {
            const int32_t from = kept[q], to = kept[q + 1];
            // That end is no real vertex, so its distance is the length of the whole path and not
            // a lookup.
            const float span = (to == path.NumPoints() ? path.Length() : path.DistanceAtVertex(to)) - path.DistanceAtVertex(from);
            EXPECT_LE(span, c.maxSpan + 1e-3f) << "quad " << q;
            // Brings the far end of the seam quad back to pair 0. On an open path it never wraps,
            // as there is one quad fewer than pairs.
            const size_t j = (q + 1) % pairs;
            // Goes through the vertices the quad skips. Both edges are measured, because on a bend
            // the outer and the inner edge stray from the straight line by different amounts.
            for (int32_t m = from + 1; m < to; ++m) {
                const Vector3 p = path.GetPoint(m), right = path.GetNormal(m) * half;
                EXPECT_LE(DistanceToSegment(p - right, mesh.vertices[2 * q], mesh.vertices[2 * j]), c.tolerance + 1e-3f) << m;
                EXPECT_LE(DistanceToSegment(p + right, mesh.vertices[2 * q + 1], mesh.vertices[2 * j + 1]), c.tolerance + 1e-3f) << m;
            }
        }
        for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
            const Vector3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
                          cc = mesh.vertices[mesh.triangles[t + 2]];
            EXPECT_GT(Vector3::Cross(b - a, cc - a).Normalized().y, 0.9f) << "triangle " << t / 3;
        }
    }
}

// Walks the loop in steps of 10 m and keeps the smallest bend radius and the steepest slope found
// between neighbouring directions.
TEST(RoadBuilderTest, TheTestLoopIsAFewKilometresOfWideGentleBends) {
    const auto path = TestLoop();
    EXPECT_TRUE(path.IsClosed());
    EXPECT_GT(path.Length(), 3000.0f);
    EXPECT_LT(path.Length(), 8000.0f);
    float minRadius = 1e9f, maxGrade = 0;
    Vector3 tightest;
    for (float d = 0; d < path.Length(); d += 10.0f) {
        Vector3 a = path.GetDirectionAtDistance(d), b = path.GetDirectionAtDistance(d + 10.0f);
        // For a unit direction, y is the sine of the slope, which for small slopes is close to the
        // grade: 0.02 is about 2 m in 100 m.
        const float grade = std::fabs(a.y);
        maxGrade = std::max(maxGrade, grade);
        // Height is dropped so that only the turn seen from above counts; the vectors are then
        // shorter and have to be normalised again.
        a.y = b.y = 0;
        // Rounding can lift the dot product of two equal directions just above 1, where acos gives
        // NaN.
        const float angle = std::acos(std::min(1.0f, Vector3::Dot(a.Normalized(), b.Normalized())));
        // Radius is arc length over angle: a turn of 0.02 over 10 m means 500 m. Near-straight
        // steps are left out, as they would divide by almost zero.
        if (angle > 1e-5f && 10.0f / angle < minRadius) {
            minRadius = 10.0f / angle;
            tightest = path.GetPointAtDistance(d);
        }
    }
    EXPECT_GT(minRadius, 500.0f) << "at " << tightest.x << " " << tightest.z;
    EXPECT_LT(maxGrade, 0.02f);
}

// The tests that build game objects or run physics use this fixture; those above need only the
// path and mesh functions.
class RoadObjectTest : public TestSupport::EngineTest {};

TEST_F(RoadObjectTest, TheRoadCarriesItsPathSurfaceAndBarriersOnBothSides) {
    Runner();
    auto* road = Content::TestRoad::BuildRoad();
    auto* holder = road->GetComponent<Engine::PathHolder>();
    ASSERT_NE(holder, nullptr);
    const auto& path = holder->Path();
    EXPECT_NEAR(path.Length(), TestLoop().Length(), 1e-2f);
    ASSERT_NE(road->GetComponent<Engine::MeshCollider>(), nullptr);
    EXPECT_EQ(road->Layer(), Content::Road::kRoadLayer);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("road"), Content::Road::kRoadLayer);
    const auto& triangles = road->GetComponent<Engine::MeshCollider>()->Triangles();
    // The collider is wider than the road by a barrier's thickness on each side, so the ground
    // reaches to the outer face of the barriers.
    EXPECT_EQ(triangles, Content::Road::BuildSurface(path, RoadLayout{}.HalfWidth() + RoadLayout{}.barrierThickness,
                                                     RoadLayout{}.surfaceTolerance, RoadLayout{}.surfaceMaxSpan)
                             .triangles);
    EXPECT_LT(triangles.size(), 6 * static_cast<size_t>(path.NumPoints()));  // spans the straighter stretches
    const auto barriers = road->GetComponentsInChildren<Engine::BoxCollider>();
    // Asks for more than one box per 13 m on each side: a 4000 m loop would need over 614 in all.
    ASSERT_GT(barriers.size(), 2 * static_cast<size_t>(path.Length() / 13.0f));
    // A barrier's inner face stands at the road's edge, so its centre is half a thickness farther
    // out.
    const float expected = RoadLayout{}.HalfWidth() + 0.5f * RoadLayout{}.barrierThickness;
    int32_t left = 0, right = 0;
    for (auto* box : barriers) {
        const Vector3 p = box->transform()->Position();
        // The box is set against the nearest place on the path; the part of the gap along the
        // normal then gives both its side and its distance.
        const float d = path.GetClosestDistanceAlongPath(p).distance;
        const float side = Vector3::Dot(p - path.GetPointAtDistance(d), path.GetNormalAtDistance(d));
        EXPECT_NEAR(std::fabs(side), expected, 0.05f);
        EXPECT_EQ(box->gameObject()->Layer(), Content::Road::kRoadLayer);  // casts for vehicles leave it out
        (side < 0 ? left : right) += 1;
    }
    // With the lower limit on the total above, equal counts also rule out a side without barriers.
    EXPECT_EQ(left, right);
}

TEST_F(RoadObjectTest, BoxesDroppedOnTheLanesRestOnTheSurfaceAndABarrierStopsOneSlidingOff) {
    // At 0.02 s a frame, the two seconds below are 100 frames.
    Runner().SetFrameTime(0.02f);
    auto* road = Content::TestRoad::BuildRoad();
    const auto& path = road->GetComponent<Engine::PathHolder>()->Path();
    struct Drop {
        Engine::Rigidbody* body;
        Vector3 lane;
    };
    std::vector<Drop> drops;
    // One box per lane at each distance. Those 1 m after the start and 1 m before the end lie on
    // either side of the seam, where a gap would let them fall through.
    for (float offset : Content::Road::LaneOffsets(RoadLayout{})) {
        for (float d : {1.0f, 1234.0f, path.Length() - 1.0f}) {  // the last next to the seam
            auto* box = Engine::GameObject::Create("Drop");
            const Vector3 lane = Content::Road::PointOnRoad(path, d, offset);
            // The box starts with its centre 1 m above the lane and should come to rest at 0.5 m,
            // so it falls half a metre.
            box->transform()->SetPosition(lane + Vector3::Up() * 1.0f);
            box->AddComponent<Engine::BoxCollider>();
            drops.push_back({box->AddComponent<Engine::Rigidbody>(), lane});
        }
    }
    auto* slider = Engine::GameObject::Create("Slider");
    // Turned along the road, so that it meets the barrier with a flat side.
    slider->transform()->SetPositionAndRotation(Content::Road::PointOnRoad(path, 300.0f, 0.0f) + Vector3::Up() * 0.6f,
                                                Engine::Quaternion::LookRotation(path.GetDirectionAtDistance(300.0f)));
    slider->AddComponent<Engine::BoxCollider>();
    auto* sliding = slider->AddComponent<Engine::Rigidbody>();
    // Without gravity the box is not pressed onto the road, so friction there does not stop it
    // before the barrier.
    sliding->SetUseGravity(false);
    Runner().RunFrames(1);
    // Pushed to the right at 20 m/s, it could cover 40 m in the two seconds, far past the edge 8 m
    // away.
    sliding->SetVelocity(path.GetNormalAtDistance(300.0f) * 20.0f);
    Runner().RunSeconds(2.0f);
    for (const auto& drop : drops) {
        const Vector3 p = drop.body->Position();
        EXPECT_NEAR(p.y, drop.lane.y + 0.5f, 0.05f);
        // Height is left out here, as it is checked above; this catches a box that slid or rolled
        // away from its lane.
        EXPECT_LT(Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(drop.lane.x, 0, drop.lane.z)), 0.5f);
    }
    const Vector3 slid = sliding->Position();
    const float side = Vector3::Dot(slid - path.GetPointAtDistance(300.0f), path.GetNormalAtDistance(300.0f));
    // The two limits allow 6 to 8 m: less would mean it never reached the barrier, more that it
    // went into or through it.
    EXPECT_LT(side, RoadLayout{}.HalfWidth());
    EXPECT_GT(side, RoadLayout{}.HalfWidth() - 2.0f);
}

}  // namespace

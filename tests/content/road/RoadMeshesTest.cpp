/*
 * Checks the meshes BuildRoadChunks makes by looking straight down on them. The tests take a path,
 * either the test scene's bezier loop or a flat straight line, build its chunks and hand them to
 * TopProbe, which copies the upturned triangles into a grid. They then ask for the highest face at
 * chosen distances along and offsets across the road, and compare its height and colour with the
 * layout. A face under a higher one, such as the road below a tunnel roof, is not seen this way,
 * so the tunnel test also looks at submesh counts and bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/road/RoadMeshes.h"
#include "content/scenes/TestRoadScene.h"
#include "engine/math/Color32.h"
#include "engine/spline/VertexPath.h"

namespace {

using Content::Road::RoadChunk;
using Content::Road::RoadLayout;
using Engine::Vector3;

// The highest face turned upwards above a point of the ground plane, over the given meshes.
class TopProbe {
public:
    struct Hit {
        float y;
        Engine::Color32 color;
        int32_t submesh;
    };

    // Copies positions and colours out of the meshes, so the chunks need not outlive the probe;
    // several tests pass a temporary. A triangle is filed under each grid cell its bounding box
    // touches, which lets At search a single cell.
    explicit TopProbe(const std::vector<RoadChunk>& chunks) {
        for (const auto& chunk : chunks) {
            const auto& v = chunk.mesh->Vertices();
            const auto& colors = chunk.mesh->Colors();
            for (int32_t s = 0; s < chunk.mesh->SubMeshCount(); ++s) {
                const auto& t = chunk.mesh->GetTriangles(s);
                for (size_t i = 0; i + 2 < t.size(); i += 3) {
                    // The colour of the first corner stands for the whole triangle; nothing is
                    // blended between corners.
                    Tri tri{v[t[i]], v[t[i + 1]], v[t[i + 2]], colors[t[i]], s};
                    // The y of a unit normal is the cosine of the slope, so this drops undersides,
                    // walls and slopes steeper than about 78 degrees. It also keeps the divisor in
                    // At from being zero, since a triangle standing on edge has no area seen from
                    // above.
                    if (Vector3::Cross(tri.b - tri.a, tri.c - tri.a).Normalized().y < 0.2f) continue;
                    const Vector3 lo = Vector3::Min(tri.a, Vector3::Min(tri.b, tri.c));
                    const Vector3 hi = Vector3::Max(tri.a, Vector3::Max(tri.b, tri.c));
                    for (int64_t x = Cell(lo.x); x <= Cell(hi.x); ++x)
                        for (int64_t z = Cell(lo.z); z <= Cell(hi.z); ++z) cells_[Key(x, z)].push_back(tris_.size());
                    // Must come after the loop above, which stores tris_.size() as the index this
                    // triangle is about to get.
                    tris_.push_back(tri);
                }
            }
        }
    }

    // Returns nullopt where no kept triangle covers the point. Of two faces at equal height the
    // one added first wins, as the comparison is strict.
    std::optional<Hit> At(float x, float z) const {
        auto it = cells_.find(Key(Cell(x), Cell(z)));
        if (it == cells_.end()) return std::nullopt;
        std::optional<Hit> best;
        for (size_t i : it->second) {
            const Tri& t = tris_[i];
            const float d = Edge(t.a, t.b, t.c);
            // Barycentric weights of a, b and c on the ground plane. Dividing by d cancels the
            // sign that the winding gives. At the centroid all three are 1/3; a negative weight
            // puts the point outside.
            const float w0 = Edge(t.b, t.c, x, z) / d, w1 = Edge(t.c, t.a, x, z) / d, w2 = 1.0f - w0 - w1;
            // The small slack lets a point on a shared edge count as inside despite rounding, so
            // no false hole shows between neighbours.
            if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
            const float y = w0 * t.a.y + w1 * t.b.y + w2 * t.c.y;
            if (!best || y > best->y) best = Hit{y, t.color, t.submesh};
        }
        return best;
    }

private:
    struct Tri {
        Vector3 a, b, c;
        Engine::Color32 color;
        int32_t submesh;
    };
    // Cells are 8 units wide. A plain cast would round towards zero and put -7 and 7 both in cell
    // 0; floor puts -7 in cell -1.
    static int64_t Cell(float v) { return static_cast<int64_t>(std::floor(v / 8.0f)); }
    // Should two distant cells ever share a key, their lists merge and the weight test in At still
    // rejects the triangles that do not cover the point.
    static int64_t Key(int64_t x, int64_t z) { return x * 1000003 + z; }
    // Twice the signed area of the triangle a, b, (x, z); the sign tells on which side of the line
    // ab the point lies.
    static float Edge(const Vector3& a, const Vector3& b, float x, float z) {
        return (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
    }
    static float Edge(const Vector3& a, const Vector3& b, const Vector3& c) { return Edge(a, b, c.x, c.z); }

    std::vector<Tri> tris_;
    std::map<int64_t, std::vector<size_t>> cells_;
};

// No colour passes both tests: white needs blue above 200, yellow needs it below 100.
bool IsWhite(const Engine::Color32& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool IsYellow(const Engine::Color32& c) { return c.r > 200 && c.g > 150 && c.b < 100; }

// Points lie 2 units apart from z = 0, so a length of 120 gives 61 points. Distance along this
// path is z and offset across it is x, which is why tests can call At(u, d) directly.
Engine::VertexPath Straight(float length) {
    std::vector<Vector3> points;
    for (float z = 0.0f; z <= length; z += 2.0f) points.push_back({0.0f, 0.0f, z});
    return Engine::VertexPath(points, false);
}

RoadLayout Lanes(int32_t count, int32_t reversed) {
    RoadLayout layout;
    layout.laneCount = count;
    layout.reversedLaneCount = reversed;
    return layout;
}

TEST(RoadMeshesTest, TheSurfaceCoversEveryLaneOverTheWholeLoopAndAcrossTheSeam) {
    const auto path = Engine::VertexPath::FromBezier(Content::TestRoad::Loop(), Content::TestRoad::kPathSpacing);
    const RoadLayout& layout = Content::TestRoad::Layout();
    const auto chunks = Content::Road::BuildRoadChunks(path, layout);
    ASSERT_EQ(chunks.size(), static_cast<size_t>(std::lround(path.Length() / Content::Road::kChunkLength)));
    EXPECT_FLOAT_EQ(chunks.front().start, 0.0f);
    EXPECT_FLOAT_EQ(chunks.back().end, path.Length());
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (i > 0) {
            EXPECT_FLOAT_EQ(chunks[i].start, chunks[i - 1].end);
        }
        const Vector3 size = chunks[i].mesh->Bounds().extents * 2.0f;
        // The centre line of a chunk cannot span more than its length, and the road adds its half
        // width and barrier on both sides, so no bend can make the bounds larger than this.
        const float reach = chunks[i].end - chunks[i].start + 2.0f * (layout.HalfWidth() + layout.barrierThickness);
        EXPECT_FALSE(chunks[i].mesh->Vertices().empty());
        EXPECT_LE(std::max(size.x, size.z), reach + 0.1f) << "chunk " << i;
        EXPECT_LE(size.y, 4.0f + layout.barrierHeight) << "chunk " << i;
    }
    const TopProbe probe(chunks);
    const float lanes = 0.5f * static_cast<float>(layout.laneCount) * layout.laneWidth;
    // Tells whether the top face at distance d and offset u lies at road height. Comparing
    // heights, not just asking for a hit, makes a kerb or another raised face count as not
    // covered.
    auto covered = [&](float d, float u) {
        const Vector3 p = Content::Road::PointOnRoad(path, d, u);
        const auto hit = probe.At(p.x, p.z);
        return hit && std::fabs(hit->y - p.y) < 0.02f;
    };
    for (int32_t i = 0; i < path.NumPoints(); ++i)
        for (float u : {-lanes + 0.01f, -lanes * 0.5f, 0.0f, lanes * 0.5f, lanes - 0.01f})
            ASSERT_TRUE(covered(path.DistanceAtVertex(i), u)) << "vertex " << i << " offset " << u;
    // Samples just before the end and just after the start would reveal a gap where the loop
    // closes.
    for (float d : {path.Length() - 0.5f, path.Length() - 0.01f, 0.01f, 0.5f})
        for (float u : {-lanes, -1.0f, 1.0f, lanes}) EXPECT_TRUE(covered(d, u)) << "at the seam, " << d << " " << u;
}

TEST(RoadMeshesTest, EachLayoutPaintsItsEdgeLinesDashesAndCentreLine) {
    struct Case {
        int32_t lanes, reversed;
        int32_t dashedLines, centreLines;
    };
    // A road of n lanes has n - 1 inner boundaries. Where the directions meet, two yellow lines
    // replace the dashes: 4 lanes with 2 reversed leave 2 dashed boundaries. With none or all
    // lanes reversed there is no such place, so 3 lanes give 2 dashed and no yellow.
    const Case cases[] = {
        {4, 0, 3, 0}, {4, 2, 2, 2}, {2, 1, 0, 2}, {6, 3, 4, 2}, {3, 0, 2, 0}, {3, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lanes << " lanes, " << c.reversed << " reversed");
        const RoadLayout layout = Lanes(c.lanes, c.reversed);
        const auto path = Straight(120.0f);
        const TopProbe probe(Content::Road::BuildRoadChunks(path, layout));
        // Runs of paint across the road, once where the dashes are painted and once between them.
        for (float d : {13.5f, 20.0f}) {
            int32_t white = 0, yellow = 0;
            bool wasWhite = false, wasYellow = false;
            for (float u = 0.01f - layout.HalfWidth(); u < layout.HalfWidth(); u += 0.01f) {
                const auto hit = probe.At(u, d);
                ASSERT_TRUE(hit.has_value()) << u;
                const bool w = IsWhite(hit->color), y = IsYellow(hit->color);
                if (w && !wasWhite) ++white;
                if (y && !wasYellow) ++yellow;
                EXPECT_NEAR(hit->y, w || y ? Content::Road::kMarkingLift : 0.0f, 1e-4f) << u;
                wasWhite = w;
                wasYellow = y;
            }
            // The 2 is for the solid edge lines, seen at both distances. Four lanes one way give 2
            // + 3 = 5 white runs at 13.5 and 2 at 20.
            EXPECT_EQ(white, 2 + (d == 13.5f ? c.dashedLines : 0)) << "at " << d;
            EXPECT_EQ(yellow, c.centreLines) << "at " << d;
        }
    }
}

TEST(RoadMeshesTest, DashesRepeatAlongTheLaneLine) {
    const RoadLayout layout = Lanes(2, 0);
    const auto path = Straight(200.0f);
    const TopProbe probe(Content::Road::BuildRoadChunks(path, layout));
    std::vector<std::pair<float, float>> dashes;  // start, end
    bool was = false;
    for (float d = 0.02f; d < 199.0f; d += 0.02f) {
        const auto hit = probe.At(0.0f, d);
        ASSERT_TRUE(hit.has_value()) << d;
        const bool paint = IsWhite(hit->color);
        if (paint && !was) dashes.push_back({d, d});
        if (paint) dashes.back().second = d;
        was = paint;
    }
    ASSERT_EQ(dashes.size(), 17u);  // 199 m in periods of 12 m
    for (size_t i = 0; i < dashes.size(); ++i) {
        // Sampling in steps of 0.02 can miss up to a step at either end of a dash, which the
        // tolerance of 0.05 covers.
        EXPECT_NEAR(dashes[i].second - dashes[i].first, Content::Road::kDashLength, 0.05f) << i;
        if (i > 0) {
            EXPECT_NEAR(dashes[i].first - dashes[i - 1].first, Content::Road::kDashPeriod, 0.05f) << i;
        }
    }
}

TEST(RoadMeshesTest, KerbsStandOnBothEdgesOfTheLoopAndLeaveTheShouldersClear) {
    const auto path = Engine::VertexPath::FromBezier(Content::TestRoad::Loop(), Content::TestRoad::kPathSpacing);
    const RoadLayout& layout = Content::TestRoad::Layout();
    const TopProbe probe(Content::Road::BuildRoadChunks(path, layout));
    // A point 0.7 of the way out across the barrier, where its top is expected to be at full
    // height.
    const float kerbTop = layout.HalfWidth() + 0.7f * layout.barrierThickness;
    for (int32_t i = 0; i < path.NumPoints(); i += 7) {
        const float d = path.DistanceAtVertex(i);
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 top = Content::Road::PointOnRoad(path, d, side * kerbTop);
            const auto kerb = probe.At(top.x, top.z);
            ASSERT_TRUE(kerb.has_value()) << "vertex " << i << " side " << side;
            EXPECT_NEAR(kerb->y - top.y, layout.barrierHeight, 0.05f) << "vertex " << i << " side " << side;
            const Vector3 shoulder = Content::Road::PointOnRoad(path, d, side * (layout.HalfWidth() - 0.05f));
            const auto road = probe.At(shoulder.x, shoulder.z);
            ASSERT_TRUE(road.has_value());
            EXPECT_NEAR(road->y, shoulder.y, 0.02f) << "vertex " << i << " side " << side;
        }
    }
}

TEST(RoadMeshesTest, ATunnelCoversItsStretchOnlyAndCarriesLamps) {
    const RoadLayout layout = Lanes(4, 0);
    const auto path = Straight(600.0f);
    const Content::Road::TunnelSpan tunnel{200.0f, 320.0f, 6.0f, 0.5f};
    const auto chunks = Content::Road::BuildRoadChunks(path, layout, {tunnel});
    const TopProbe probe(chunks);
    // Samples fall on 2, 6, 10 and so on, so none lands on a tunnel end: the nearest are 198 and
    // 202, 318 and 322. Inside, the roof top at 6 + 0.5 = 6.5 hides road and kerb alike.
    for (float d = 2.0f; d < 598.0f; d += 4.0f) {
        const bool inside = d > tunnel.start && d < tunnel.end;
        const float kerb = -(layout.HalfWidth() + 0.7f * layout.barrierThickness);
        for (float u : {kerb, 0.0f, 3.0f}) {
            const auto hit = probe.At(u, d);
            ASSERT_TRUE(hit.has_value()) << d;
            const float outside = u == kerb ? layout.barrierHeight : 0.0f;
            EXPECT_NEAR(hit->y, inside ? tunnel.height + tunnel.roofThickness : outside, 0.02f) << d << " " << u;
        }
    }
    for (const auto& chunk : chunks) {
        // Strict comparisons, so a chunk that merely touches an end of the tunnel must have
        // neither a second submesh nor anything tall.
        const bool overlaps = chunk.start < tunnel.end && chunk.end > tunnel.start;
        EXPECT_EQ(chunk.mesh->SubMeshCount() > 1, overlaps) << chunk.start;
        EXPECT_EQ(chunk.mesh->Bounds().Max().y > 2.0f, overlaps) << chunk.start;
    }
    for (const auto& chunk : Content::Road::BuildRoadChunks(path, layout)) EXPECT_EQ(chunk.mesh->SubMeshCount(), 1);
}

}  // namespace

/*
 * Holds the table of playable maps and turns a map's corner polygon into the closed path its road
 * follows. The table is built once, on first use, and handed out by reference. For a path, each
 * corner is first rounded into an arc, then points on the arcs and the straights between them are
 * gathered in driving order, and last the hills are laid over the distance covered. Each piece
 * leaves out its own end point because the next piece begins there.
 */
#include "content/scenes/LevelRoads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/math/Mathf.h"

namespace Content::Levels {
namespace {

using Engine::Vector3;

constexpr float kStraightAnchorSpacing = 300.0f;  // m
// At the table's largest radius, 1000 m, 15 degrees is about 262 m, so bends still get anchors
// closer together than the straights' limit.
constexpr float kArcAnchorStep = 15.0f * Engine::Mathf::Deg2Rad;

// The count covers both directions: Lanes(4, 2) leaves two lanes along the path, Lanes(4, 0) is
// one-way.
Road::RoadLayout Lanes(int32_t count, int32_t reversed, float width = 3.5f) {
    Road::RoadLayout layout;
    layout.laneCount = count;
    layout.reversedLaneCount = reversed;
    layout.laneWidth = width;
    return layout;
}

struct Vec2 {
    float x, z;
};
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.z - b.z}; }
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.z + b.z}; }
Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.z * s}; }
float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.z * a.z); }
// The vector must not be zero, so neighbouring corners of a shape have to differ.
Vec2 Normalized(Vec2 a) { return a * (1.0f / Length(a)); }
float Cross(Vec2 a, Vec2 b) { return a.x * b.z - a.z * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.z * b.z; }

// Points from a to b, a included, b excluded, no further apart than the straight anchor spacing.
void Straight(Vec2 a, Vec2 b, std::vector<Vec2>& out) {
    // Rounding up keeps the gap within the limit: 700 m gives 3 steps of about 233 m. The minimum
    // of 1 still emits a when both points coincide.
    const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(Length(b - a) / kStraightAnchorSpacing)));
    for (int32_t i = 0; i < steps; ++i) out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
}

// Angles are in radians from +x towards +z; a right-hand bend has a negative sweep.
struct Arc {
    Vec2 start, end, centre;
    float startAngle = 0.0f, sweep = 0.0f, radius = 0.0f;
};

Arc RoundCorner(Vec2 previous, Vec2 corner, Vec2 next, float radius) {
    const Vec2 in = Normalized(corner - previous);
    const Vec2 out = Normalized(next - corner);
    const float turn = std::atan2(Cross(in, out), Dot(in, out));  // + turns left (x right, z forward)
    // Distance from the corner back to where the arc touches each edge. A 90 degree turn of radius
    // 250 uses 250 m of both edges, so the shares of two neighbouring corners must fit on the edge
    // they have in common.
    const float along = radius * std::tan(std::fabs(turn) * 0.5f);
    Arc arc;
    arc.radius = radius;
    arc.start = corner - in * along;
    arc.end = corner + out * along;
    const Vec2 left{-in.z, in.x};
    // The centre lies on the inside of the bend. Going +x and turning to -z at (1500, 1500) with
    // radius 250, the arc starts at (1250, 1500), its centre is (1250, 1250), and it sweeps from
    // 90 to 0 degrees, ending at (1500, 1250).
    arc.centre = arc.start + left * (turn > 0 ? radius : -radius);
    const Vec2 r = arc.start - arc.centre;
    arc.startAngle = std::atan2(r.z, r.x);
    arc.sweep = turn;
    return arc;
}

// The arc's points from its start, its end excluded.
void ArcPoints(const Arc& arc, std::vector<Vec2>& out) {
    // A 40 degree bend gives 3 steps of about 13.3 degrees.
    const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(std::fabs(arc.sweep) / kArcAnchorStep)));
    for (int32_t i = 0; i < steps; ++i) {
        const float a = arc.startAngle + arc.sweep * (static_cast<float>(i) / static_cast<float>(steps));
        out.push_back(arc.centre + Vec2{std::cos(a), std::sin(a)} * arc.radius);
    }
}

std::vector<LevelRoad> MakeLevels() {
    using C = LoopShape::Corner;
    // The initialisers follow LevelRoad's member order, and each shape's first two corners must
    // meet the condition asserted in Anchors.
    std::vector<LevelRoad> levels;
    // Rolling farmland: two lanes each way, long bends.
    levels.push_back({"Level_1", Scenery::Countryside,
                      {{C{0, -1200, 500}, C{0, 1400, 600}, C{900, 2100, 500}, C{2000, 1800, 700}, C{2300, 500, 600},
                        C{1800, -900, 500}, C{800, -1600, 600}},
                       8.0f, 3},
                      Lanes(4, 2), {0.55f, 0.75f, 0.95f}, {0.35f, 0.6f, 0.25f}});
    // Flat city blocks: four lanes one way, tight corners.
    levels.push_back({"Level_2", Scenery::City,
                      {{C{0, -600, 250}, C{0, 900, 250}, C{700, 1500, 250}, C{1500, 1500, 250}, C{1500, 300, 250},
                        C{2100, -300, 250}, C{1500, -900, 250}, C{600, -900, 250}},
                       0.0f, 0},
                      Lanes(4, 0), {0.6f, 0.7f, 0.8f}, {0.4f, 0.4f, 0.42f}});
    // A wide highway: three lanes each way, sweeping bends.
    levels.push_back({"Level_3", Scenery::Highway,
                      {{C{0, -2000, 900}, C{0, 2500, 900}, C{3000, 3000, 1000}, C{4000, 0, 900}, C{2500, -2800, 900}},
                       5.0f, 2},
                      Lanes(6, 3, 3.75f), {0.5f, 0.7f, 1.0f}, {0.45f, 0.5f, 0.4f}});
    // A desert road: one lane each way over long dunes.
    levels.push_back({"Level_4", Scenery::Desert,
                      {{C{0, -2500, 600}, C{0, 2500, 700}, C{1500, 3500, 600}, C{3000, 1000, 800}, C{2500, -2000, 600},
                        C{1200, -3000, 600}},
                       15.0f, 4},
                      Lanes(2, 1, 3.75f), {0.95f, 0.8f, 0.55f}, {0.85f, 0.7f, 0.45f}});
    // The city at night: four lanes one way, a tunnel on the far side.
    LevelRoad night{"Level_5", Scenery::NightCity,
                    {{C{0, -500, 300}, C{0, 1100, 300}, C{800, 1700, 300}, C{1600, 1100, 300}, C{1600, -200, 300},
                      C{900, -900, 300}},
                     0.0f, 0},
                    Lanes(4, 0), {0.05f, 0.07f, 0.18f}, {0.15f, 0.15f, 0.2f}};
    night.night = true;
    // BuildTunnel covers this with whole 12 m segments: 500 m needs 42, so the roof really ends at
    // 2904 m.
    night.tunnelStart = 2400.0f;
    night.tunnelEnd = 2900.0f;
    levels.push_back(night);
    // A mountain pass: one lane each way, climbs and hairpin-free but tight bends.
    levels.push_back({"Level_6", Scenery::Mountain,
                      {{C{0, -700, 350}, C{0, 900, 300}, C{600, 1500, 300}, C{1300, 1100, 350}, C{1100, 300, 300},
                        C{1700, -200, 300}, C{1200, -1000, 350}, C{500, -1200, 300}},
                       30.0f, 2},
                      Lanes(2, 1), {0.6f, 0.75f, 0.9f}, {0.45f, 0.42f, 0.35f}});
    // A coast road: three lanes one way along the sea.
    levels.push_back({"Level_7", Scenery::Coast,
                      {{C{0, -1500, 700}, C{0, 1500, 700}, C{1800, 2600, 800}, C{3500, 1600, 700}, C{3300, -800, 800},
                        C{1600, -1800, 700}},
                       6.0f, 3},
                      Lanes(3, 0), {0.45f, 0.7f, 0.95f}, {0.15f, 0.4f, 0.7f}});
    return levels;
}

}  // namespace

// A local static is ready even when another file's static initialiser calls this, as the scene
// registration does. That registration keeps references to the entries, so the vector must never
// change afterwards.
const std::vector<LevelRoad>& LevelRoads() {
    static const std::vector<LevelRoad> levels = MakeLevels();
    return levels;
}

const LevelRoad* FindLevelRoad(const std::string& sceneName) {
    for (const auto& level : LevelRoads())
        if (sceneName == level.sceneName) return &level;
    return nullptr;
}

std::vector<Vector3> Anchors(const LoopShape& shape) {
    const auto& c = shape.corners;
    const int32_t n = static_cast<int32_t>(c.size());
    ENGINE_ASSERT(n >= 3, "a loop needs three corners");
    ENGINE_ASSERT(c[0].x == 0.0f && c[1].x == 0.0f && c[1].z > c[0].z, "the first edge runs along +z at x = 0");
    // Wraps the index, so at(-1) is the last corner and at(n) the first.
    auto at = [&](int32_t i) { return Vec2{c[static_cast<size_t>((i + n) % n)].x, c[static_cast<size_t>((i + n) % n)].z}; };
    std::vector<Arc> arcs;
    for (int32_t i = 0; i < n; ++i) arcs.push_back(RoundCorner(at(i - 1), at(i), at(i + 1), c[static_cast<size_t>(i)].radius));
    std::vector<Vec2> flat;
    const Vec2 start = (at(0) + at(1)) * 0.5f;
    Straight(start, arcs[1].start, flat);
    // Starts at corner 1, since the path begins halfway along the edge leading to it. Corner 0
    // comes last, at i == n, and its straight runs back to the start without repeating that point.
    for (int32_t i = 1; i <= n; ++i) {
        const Arc& arc = arcs[static_cast<size_t>(i % n)];
        ArcPoints(arc, flat);
        const Vec2 to = i == n ? start : arcs[static_cast<size_t>((i + 1) % n)].start;
        Straight(arc.end, to, flat);
    }
    std::vector<float> along(flat.size(), 0.0f);
    for (size_t i = 1; i < flat.size(); ++i) along[i] = along[i - 1] + Length(flat[i] - flat[i - 1]);
    // The closing stretch from the last point to the first counts too, so the hills' phase reaches
    // a full turn exactly at the start.
    const float total = along.back() + Length(flat.front() - flat.back());
    std::vector<Vector3> anchors;
    anchors.reserve(flat.size());
    for (size_t i = 0; i < flat.size(); ++i) {
        const float phase = 2.0f * Engine::Mathf::PI * static_cast<float>(shape.hillCount) * along[i] / total;
        // Heights run from 0 to twice the amplitude, so 8 m gives crests of 16 m. The whole number
        // of hills makes height and slope meet at the seam, and the start lies at height 0. Only z
        // is shifted, as the start already has x = 0.
        anchors.emplace_back(flat[i].x, shape.hillAmplitude * (1.0f - std::cos(phase)), flat[i].z - start.z);
    }
    return anchors;
}

Engine::BezierPath Loop(const LevelRoad& level) {
    const auto anchors = Anchors(level.shape);
    // The flag closes the loop from the last anchor to the first, which is why Anchors does not
    // repeat the start.
    return Engine::BezierPath::AutoSmoothed(anchors, true, kAnchorSmoothing);
}

std::string PictureName(const LevelRoad& level) { return std::string("MapPicture_") + level.sceneName; }
std::string MapConfigName(const LevelRoad& level) { return std::string("MapConfig_") + level.sceneName; }

}  // namespace Content::Levels

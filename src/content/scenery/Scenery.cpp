/*
 * Plans what stands beside a road and builds it, with the ground, into meshes and renderers.
 * PlanScenery draws props from one random stream seeded by the scene name; BuildSceneryChunks
 * sorts them by distance along the path into one mesh writer per road chunk, adds ground strips
 * and fences, and keeps the horizon and far ground in meshes of their own. AttachChunks then hangs
 * the results under one object. Since the props share that stream, an added, removed or reordered
 * draw changes the props planned after it.
 */
#include "content/scenery/Scenery.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/models/MeshBuilder.h"
#include "content/road/MeshWriter.h"
#include "content/road/RoadMeshes.h"
#include "content/scenery/Ground.h"
#include "content/scenery/PropMeshes.h"
#include "content/scenes/LevelRoads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/VertexPath.h"

namespace Content::Scenery {

using Engine::Color;
using Engine::Vector3;
using Levels::Scenery;
using Road::MeshWriter;

float Clearance(const Road::RoadLayout& layout) { return layout.HalfWidth() + layout.barrierThickness + kRoadMargin; }

namespace {

constexpr float kFenceSetback = 1.2f;  // m beyond the clearance: behind the lamp posts, before the signs

// SplitMix64: the same numbers on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never rounds
    // up to 1.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }
    // Takes one draw even when a equals b, so fixed spacings advance the stream too.
    float Range(float a, float b) { return a + (b - a) * Unit(); }

private:
    uint64_t state_;
};

// Hashes the name byte by byte; the unsigned cast keeps bytes above 127 the same where char is
// signed. The name must not be null, and renaming a scene reshuffles its scenery.
uint64_t Seed(const char* name) {
    uint64_t h = 1469598103934665603ULL;
    for (const char* c = name; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ULL;
    return h;
}

// Weights count relative to their list's sum, which need not be 1.
struct Weighted {
    PropKind kind;
    float weight;
};

// Props beside the road between near and far metres beyond the clearance, one every minGap to maxGap.
struct Band {
    // Measured to the footprint's near edge, not its centre: PlanScenery adds the radius on top.
    float near, far;
    float minGap, maxGap;
    // Must not be empty, since Pick falls back to the last entry.
    std::vector<Weighted> kinds;
    float side = 0.0f;  // 0: both sides; else only that side (+1 right)
};

struct Theme {
    std::vector<Band> bands;
    PropKind horizon = PropKind::Hill;
    int32_t horizonEvery = 0;  // m of path per horizon prop; 0: none
};

// +1 when the loop's inside lies to the right of the path, -1 when to the left.
float InsideSide(const Engine::VertexPath& path) {
    // Sums the signed area of the path's polygon in the x-z plane; the modulo closes it from the
    // last point to the first. A square driven from (0,0) to (0,10), (10,10) and (10,0) turns
    // right and sums to -200, so the inside is to the right. A path enclosing no area counts as
    // left.
    double area = 0.0;
    const int32_t n = path.NumPoints();
    for (int32_t i = 0; i < n; ++i) {
        const Vector3 a = path.GetPoint(i), b = path.GetPoint((i + 1) % n);
        area += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    return area < 0.0 ? 1.0f : -1.0f;
}

// Band order matters, because the bands draw from the same random stream in turn. inside matters
// only to the coast, where palms alone line the seaward side and houses stand on the land side.
Theme ThemeFor(Scenery scenery, float inside) {
    using K = PropKind;
    switch (scenery) {
        case Scenery::Countryside:
            return {{{0, 10, 10, 26, {{K::Tree, 0.5f}, {K::Bush, 0.3f}, {K::Pine, 0.2f}}},
                     {16, 58, 34, 60, {{K::Field, 0.5f}, {K::Tree, 0.3f}, {K::House, 0.2f}}}},
                    K::Hill, 500};
        case Scenery::City:
        case Scenery::NightCity:
            // The rows can't run into each other: the front one ends at most 4 m plus a 30 m
            // footprint out, where the back one starts. Buildings are at most 19.2 m long, so on a
            // straight the 24 m gap keeps neighbours apart.
            return {{{1, 4, 24, 32, {{K::Building, 1.0f}}}, {34, 50, 30, 42, {{K::Building, 1.0f}}}}, K::Hill, 0};
        case Scenery::Highway:
            // Equal ends make the lamps regular: one every 50 m, right at the clearance. The
            // signs' last value limits them to the right side.
            return {{{0, 0, 50, 50, {{K::LampPost, 1.0f}}},
                     {1.5f, 2, 400, 700, {{K::Sign, 1.0f}}, 1.0f},
                     {10, 55, 16, 40, {{K::Tree, 0.5f}, {K::Bush, 0.3f}, {K::Field, 0.2f}}}},
                    K::Hill, 600};
        case Scenery::Desert:
            return {{{0, 14, 12, 30, {{K::Cactus, 0.6f}, {K::Rock, 0.4f}}},
                     {18, 45, 40, 90, {{K::Dune, 0.7f}, {K::Rock, 0.3f}}}},
                    K::Hill, 450};
        case Scenery::Mountain:
            return {{{0, 12, 7, 18, {{K::Pine, 0.6f}, {K::Rock, 0.4f}}},
                     {15, 58, 14, 32, {{K::Pine, 0.7f}, {K::Rock, 0.3f}}}},
                    K::Peak, 350};
        case Scenery::Coast:
            return {{{0, 4, 15, 35, {{K::Palm, 1.0f}}, -inside},
                     {0, 10, 10, 24, {{K::Palm, 0.6f}, {K::Bush, 0.4f}}, inside},
                     {16, 55, 26, 50, {{K::House, 0.5f}, {K::Palm, 0.3f}, {K::Bush, 0.2f}}, inside}},
                    K::Hill, 0};
    }
    // A value outside the enum gets no bands and no horizon, hence no props.
    return {};
}

// Sets the footprint and height in metres. Kinds take none, one or two draws, always radius before
// height.
void Size(PropKind kind, Random& rng, float& radius, float& height) {
    switch (kind) {
        case PropKind::Tree: radius = rng.Range(2.5f, 4.0f); height = rng.Range(7.0f, 11.0f); break;
        case PropKind::Pine: radius = rng.Range(2.0f, 3.0f); height = rng.Range(9.0f, 15.0f); break;
        case PropKind::Bush: radius = rng.Range(1.0f, 1.8f); height = radius; break;
        case PropKind::Field: radius = rng.Range(11.0f, 19.0f); height = 0.06f; break;
        case PropKind::House: radius = rng.Range(6.0f, 8.0f); height = rng.Range(4.5f, 6.5f); break;
        case PropKind::Building: radius = rng.Range(11.0f, 15.0f); height = rng.Range(14.0f, 70.0f); break;
        case PropKind::LampPost: radius = 0.4f; height = 9.0f; break;
        case PropKind::Sign: radius = 3.6f; height = 6.5f; break;
        case PropKind::Dune: radius = rng.Range(9.0f, 18.0f); height = rng.Range(2.5f, 7.0f); break;
        case PropKind::Rock: radius = rng.Range(1.0f, 3.0f); height = radius; break;
        case PropKind::Cactus: radius = 1.2f; height = rng.Range(3.0f, 5.0f); break;
        case PropKind::Palm: radius = 3.0f; height = rng.Range(7.0f, 10.0f); break;
        case PropKind::Peak: radius = rng.Range(350.0f, 700.0f); height = rng.Range(300.0f, 750.0f); break;
        case PropKind::Hill: radius = rng.Range(200.0f, 380.0f); height = rng.Range(35.0f, 90.0f); break;
    }
}

// Walks the list, taking each weight off a random point in the total. With weights 0.5, 0.3 and
// 0.2 a point at 0.7 passes the first, leaves 0.2 and picks the second. The final return catches a
// point that rounding pushes past the last weight.
PropKind Pick(const std::vector<Weighted>& kinds, Random& rng) {
    float total = 0.0f;
    for (const auto& k : kinds) total += k.weight;
    float x = rng.Unit() * total;
    for (const auto& k : kinds) {
        if (x < k.weight) return k.kind;
        x -= k.weight;
    }
    return kinds.back().kind;
}

// An end not above the start means no tunnel. reach widens it by the prop's radius: a tunnel from
// 100 to 200 m keeps a 15 m prop out between 85 and 215 m.
bool InTunnel(const Levels::LevelRoad& level, float d, float reach) {
    return level.tunnelEnd > level.tunnelStart && d > level.tunnelStart - reach && d < level.tunnelEnd + reach;
}

}  // namespace

std::vector<Prop> PlanScenery(const Engine::VertexPath& path, const Levels::LevelRoad& level) {
    std::vector<Prop> props;
    const float length = path.Length();
    if (length <= 0.0f) return props;
    Random rng(Seed(level.sceneName));
    const float clear = Clearance(level.layout);
    const float inside = InsideSide(path);
    const Theme theme = ThemeFor(level.scenery, inside);
    for (const Band& band : theme.bands)
        for (float side : {-1.0f, 1.0f}) {
            if (band.side != 0.0f && band.side != side) continue;
            // The random start keeps the two sides from lining up.
            for (float d = rng.Range(0.0f, band.maxGap); d < length; d += rng.Range(band.minGap, band.maxGap)) {
                Prop prop;
                prop.kind = Pick(band.kinds, rng);
                Size(prop.kind, rng, prop.radius, prop.height);
                // Needs the radius, so it follows the size draw. The loop's own step still
                // advances d, so a skipped prop leaves a gap and the walk goes on.
                if (InTunnel(level, d, prop.radius)) continue;
                // With a clearance of 10 m, a band from 16 to 58, radius 7 and a draw of 0.5, the
                // centre lies 54 m out and the near edge 47 m. Negative values are left of the
                // path.
                const float u = side * (clear + band.near + prop.radius + rng.Unit() * (band.far - band.near));
                prop.position = Road::PointOnRoad(path, d, u) + Vector3::Down() * kPropSink;
                prop.facing = path.GetDirectionAtDistance(d);
                prop.along = d;
                prop.side = side;
                // Keeps the upper 31 bits, which always fit.
                prop.variant = static_cast<uint32_t>(rng.Next() >> 33);
                props.push_back(prop);
            }
        }
    if (theme.horizonEvery > 0) {
        // Far beyond the outside of the loop, where no other stretch of road comes near.
        for (float d = rng.Range(0.0f, 100.0f); d < length; d += static_cast<float>(theme.horizonEvery)) {
            Prop prop;
            prop.kind = theme.horizon;
            Size(prop.kind, rng, prop.radius, prop.height);
            const float u = -inside * (kStripWidth + prop.radius + rng.Range(150.0f, 450.0f));
            prop.position = Road::PointOnRoad(path, d, u);
            // Two metres under the far ground, so the foot of a hill or peak never shows an edge.
            prop.position.y = -kFarGroundDepth - 2.0f;
            // On a winding loop the outside of one bend can lie close to another stretch, so the
            // distance to the whole path is checked on the flat. A 300 m hill is dropped when its
            // centre is less than the strip width plus 400 m from the road.
            const auto nearest = path.GetClosestDistanceAlongPath(prop.position, 8);
            Vector3 gap = path.GetPointAtDistance(nearest.distance) - prop.position;
            gap.y = 0.0f;
            if (gap.Magnitude() < kStripWidth + prop.radius + 100.0f) continue;
            prop.facing = path.GetDirectionAtDistance(d);
            // Negative marks it for the horizon mesh in BuildSceneryChunks.
            prop.along = -1.0f;
            prop.side = -inside;
            prop.variant = static_cast<uint32_t>(rng.Next() >> 33);
            props.push_back(prop);
        }
    }
    return props;
}

namespace {

struct GroundLook {
    Color near, slope, far;
    float nearWidth[2] = {kStripWidth, kStripWidth};  // left, right of the path
    float bottom[2] = {-kFarGroundDepth, -kFarGroundDepth};
    bool landInside = false;
    Color land;
};

GroundLook GroundFor(const Levels::LevelRoad& level, float inside) {
    GroundLook look;
    look.near = level.ground;
    look.slope = Color(level.ground.r * 0.9f, level.ground.g * 0.9f, level.ground.b * 0.9f);
    look.far = level.ground;
    if (level.scenery == Scenery::Coast) {
        // The ground colour is the sea: sand beside the road, land inside the loop, the sea outside it.
        const Color sand(0.86f, 0.78f, 0.56f);
        look.near = sand;
        look.slope = sand;
        look.landInside = true;
        look.land = Color(0.52f, 0.62f, 0.34f);
        // Index 0 is left and 1 is right, so this is the seaward side. Its slope ends at -2 m,
        // under the sea at -0.5, and the landward one at -0.4, just above it.
        const int32_t out = inside > 0.0f ? 0 : 1;
        look.nearWidth[out] = 20.0f;
        look.bottom[out] = -kFarGroundDepth - 1.5f;
        look.bottom[1 - out] = -kFarGroundDepth + 0.1f;
    }
    return look;
}

}  // namespace

std::vector<SceneryChunk> BuildSceneryChunks(const Engine::VertexPath& path, const Levels::LevelRoad& level) {
    std::vector<SceneryChunk> chunks;
    const float length = path.Length();
    if (path.NumPoints() < 2 || length <= 0.0f) return chunks;
    const float inside = InsideSide(path);
    const std::vector<Prop> props = PlanScenery(path, level);
    GroundLook look = GroundFor(level, inside);
    const int32_t count = Road::ChunkCount(length);
    std::vector<MeshWriter> builders(static_cast<size_t>(count));
    for (auto& builder : builders) builder.Reserve(4096);
    MeshWriter horizon;
    const Color hill(level.ground.r * 0.8f, level.ground.g * 0.8f, level.ground.b * 0.8f);
    for (const Prop& p : props) {
        if (p.along < 0.0f) {
            AddProp(horizon, p, level.night, hill);
            continue;
        }
        // A prop goes to the chunk of the road it stands beside, whatever its distance from it.
        AddProp(builders[static_cast<size_t>(Road::ChunkAt(length, count, p.along))], p, level.night, hill);
    }
    for (int32_t i = 0; i < count; ++i) {
        // Each chunk ends where the next begins, so the strips meet without gaps.
        const float d0 = Road::ChunkStart(length, count, i), d1 = Road::ChunkStart(length, count, i + 1);
        Strips(builders[static_cast<size_t>(i)], path, level.layout, d0, d1, look.near, look.slope, look.nearWidth,
               look.bottom);
        if (level.scenery == Scenery::Highway)
            Fences(builders[static_cast<size_t>(i)], path, Clearance(level.layout) + kFenceSetback, d0, d1);
        const std::string name = "Scenery" + std::to_string(i);
        chunks.push_back({name, builders[static_cast<size_t>(i)].Build(name), true});
    }
    MeshWriter ground;
    FarGround(ground, path, look.far);
    if (look.landInside) Land(ground, path, look.land);
    chunks.push_back({"FarGround", ground.Build("FarGround"), false});
    if (!horizon.Empty()) chunks.push_back({"Horizon", horizon.Build("Horizon"), false});
    return chunks;
}

// Takes the chunks by value because it moves their meshes into the renderers. The two materials
// are shared by all of them.
Engine::GameObject* AttachChunks(const std::string& holderName, std::vector<SceneryChunk> chunks) {
    auto* holder = Engine::GameObject::Create(holderName);
    const auto lit = Models::LitMaterial();
    const auto glowing = Models::LitMaterial(kGlow, kGlow);
    for (SceneryChunk& chunk : chunks) {
        // Read before the mesh is moved out below. The material order must match the submeshes:
        // lit first, glowing second.
        const bool glows = chunk.mesh->SubMeshCount() > 1;
        auto* renderer = Models::AttachMesh(holder, chunk.name, std::move(chunk.mesh),
                                            glows ? std::vector{lit, glowing} : std::vector{lit});
        if (!chunk.castsShadows) renderer->SetShadowCasting(Engine::ShadowCastingMode::Off);
    }
    return holder;
}

Engine::GameObject* BuildScenery(const Engine::VertexPath& path, const Levels::LevelRoad& level) {
    return AttachChunks("Scenery", BuildSceneryChunks(path, level));
}

Engine::GameObject* BuildPlainGround(const Engine::VertexPath& path, const Road::RoadLayout& layout,
                                     const Color& groundColour) {
    std::vector<SceneryChunk> chunks;
    const float length = path.Length();
    // Callers get an empty holder rather than null when the path is too short.
    if (path.NumPoints() < 2 || length <= 0.0f) return AttachChunks("Scenery", {});
    const Color slope(groundColour.r * 0.9f, groundColour.g * 0.9f, groundColour.b * 0.9f);
    float width[2] = {kStripWidth, kStripWidth};
    float bottom[2] = {-kFarGroundDepth, -kFarGroundDepth};
    const int32_t count = Road::ChunkCount(length);
    for (int32_t i = 0; i < count; ++i) {
        MeshWriter mesh;
        const float d0 = Road::ChunkStart(length, count, i), d1 = Road::ChunkStart(length, count, i + 1);
        Strips(mesh, path, layout, d0, d1, groundColour, slope, width, bottom);
        chunks.push_back({"Ground" + std::to_string(i), mesh.Build("Ground" + std::to_string(i)), false});
    }
    MeshWriter ground;
    FarGround(ground, path, groundColour);
    chunks.push_back({"FarGround", ground.Build("FarGround"), false});
    return AttachChunks("Scenery", std::move(chunks));
}

}  // namespace Content::Scenery

#include "content/scenery/Scenery.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/models/MeshBuilder.h"
#include "content/road/MeshWriter.h"
#include "content/road/RoadMeshes.h"
#include "content/scenes/LevelRoads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/VertexPath.h"

namespace Content::Scenery {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;
using Levels::Scenery;
using Road::MeshWriter;

float Clearance(const Road::RoadLayout& layout) { return layout.HalfWidth() + layout.barrierThickness + kRoadMargin; }

namespace {

constexpr float kStripWidth = 80.0f;   // m of flat ground beside the road, from the path
constexpr float kStripStep = 15.0f;    // m of path between the strips' cross-sections
constexpr float kPropSink = 0.05f;     // m props and strips sit below the road's level
constexpr float kFarGroundReach = 2500.0f;  // m beyond the loop's bounds
constexpr Color kGlow(1.0f, 0.85f, 0.55f);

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
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }

private:
    uint64_t state_;
};

uint64_t Seed(const char* name) {
    uint64_t h = 1469598103934665603ULL;
    for (const char* c = name; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ULL;
    return h;
}

struct Weighted {
    PropKind kind;
    float weight;
};

// Props beside the road between near and far metres beyond the clearance, one every minGap to maxGap.
struct Band {
    float near, far;
    float minGap, maxGap;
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
    double area = 0.0;
    const int32_t n = path.NumPoints();
    for (int32_t i = 0; i < n; ++i) {
        const Vector3 a = path.GetPoint(i), b = path.GetPoint((i + 1) % n);
        area += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    return area < 0.0 ? 1.0f : -1.0f;
}

Theme ThemeFor(Scenery scenery, float inside) {
    using K = PropKind;
    switch (scenery) {
        case Scenery::Countryside:
            return {{{0, 10, 10, 26, {{K::Tree, 0.5f}, {K::Bush, 0.3f}, {K::Pine, 0.2f}}},
                     {16, 58, 34, 60, {{K::Field, 0.5f}, {K::Tree, 0.3f}, {K::House, 0.2f}}}},
                    K::Hill, 500};
        case Scenery::City:
        case Scenery::NightCity:
            return {{{1, 4, 24, 32, {{K::Building, 1.0f}}}, {34, 50, 30, 42, {{K::Building, 1.0f}}}}, K::Hill, 0};
        case Scenery::Highway:
            return {{{0.5f, 0.5f, 50, 50, {{K::LampPost, 1.0f}}},
                     {1, 2, 400, 700, {{K::Sign, 1.0f}}, 1.0f},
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
            return {{{0, 10, 15, 35, {{K::Palm, 1.0f}}, -inside},
                     {0, 10, 10, 24, {{K::Palm, 0.6f}, {K::Bush, 0.4f}}, inside},
                     {16, 55, 26, 50, {{K::House, 0.5f}, {K::Palm, 0.3f}, {K::Bush, 0.2f}}, inside}},
                    K::Hill, 0};
    }
    return {};
}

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
            for (float d = rng.Range(0.0f, band.maxGap); d < length; d += rng.Range(band.minGap, band.maxGap)) {
                Prop prop;
                prop.kind = Pick(band.kinds, rng);
                Size(prop.kind, rng, prop.radius, prop.height);
                if (InTunnel(level, d, prop.radius)) continue;
                const float u = side * (clear + band.near + prop.radius + rng.Unit() * (band.far - band.near));
                prop.position = Road::PointOnRoad(path, d, u) + Vector3::Down() * kPropSink;
                prop.facing = path.GetDirectionAtDistance(d);
                prop.along = d;
                prop.side = side;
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
            prop.position.y = -kFarGroundDepth - 2.0f;
            const auto nearest = path.GetClosestDistanceAlongPath(prop.position, 8);
            Vector3 gap = path.GetPointAtDistance(nearest.distance) - prop.position;
            gap.y = 0.0f;
            if (gap.Magnitude() < kStripWidth + prop.radius + 100.0f) continue;
            prop.facing = path.GetDirectionAtDistance(d);
            prop.along = -1.0f;
            prop.side = -inside;
            prop.variant = static_cast<uint32_t>(rng.Next() >> 33);
            props.push_back(prop);
        }
    }
    return props;
}

namespace {

Color Vary(const Color& c, uint32_t variant, float amount) {
    const float t = static_cast<float>(variant % 1000) / 999.0f - 0.5f;
    return Color(c.r * (1.0f + amount * t), c.g * (1.0f + amount * t * 0.8f), c.b * (1.0f + amount * t * 0.6f), c.a);
}

class PropMesher {
public:
    PropMesher(MeshWriter& mesh, bool night) : mesh_(mesh), night_(night) {}

    void Add(const Prop& p) {
        Vector3 forward = p.facing;
        forward.y = 0.0f;
        forward = forward.SqrMagnitude() > 1e-6f ? forward.Normalized() : Vector3::Forward();
        const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
        const Vector3 up = Vector3::Up();
        auto at = [&](float x, float y, float z) { return p.position + right * x + up * y + forward * z; };
        const uint32_t v = p.variant;
        switch (p.kind) {
            case PropKind::Tree:
                mesh_.Column(p.position, up, 0.35f, 0.22f, 0.45f * p.height, Color(0.4f, 0.27f, 0.15f), 5);
                mesh_.Blob(at(0, p.height - 0.8f * p.radius, 0), p.radius, 0.85f, Vary(Color(0.22f, 0.48f, 0.16f), v, 0.4f), 3, 6);
                break;
            case PropKind::Pine:
                mesh_.Column(p.position, up, 0.3f, 0.2f, 0.25f * p.height, Color(0.35f, 0.24f, 0.14f), 4);
                mesh_.Column(at(0, 0.2f * p.height, 0), up, p.radius, 0.0f, 0.8f * p.height,
                             Vary(Color(0.12f, 0.32f, 0.15f), v, 0.4f), 7);
                break;
            case PropKind::Bush:
                mesh_.Blob(at(0, 0.3f * p.radius, 0), p.radius, 0.7f, Vary(Color(0.25f, 0.45f, 0.18f), v, 0.5f), 2, 6);
                break;
            case PropKind::Field: {
                const float s = p.radius * 0.7071f;
                const Color crops[3] = {{0.78f, 0.68f, 0.3f}, {0.42f, 0.62f, 0.22f}, {0.5f, 0.38f, 0.22f}};
                const Vector3 c[4] = {at(-s, p.height, -s), at(-s, p.height, s), at(s, p.height, s), at(s, p.height, -s)};
                mesh_.Quad(c, Vary(crops[v % 3], v / 3, 0.2f));
                break;
            }
            case PropKind::House: House(p, at, right, forward); break;
            case PropKind::Building: Building(p, right, forward); break;
            case PropKind::LampPost:
                mesh_.Column(p.position, up, 0.16f, 0.1f, p.height, Color(0.45f, 0.46f, 0.48f), 5);
                mesh_.Box(at(0, p.height + 0.1f, 0), right * 0.25f, up * 0.12f, forward * 0.45f, Color(1.0f, 0.95f, 0.8f),
                          night_ ? 1 : 0, true);
                break;
            case PropKind::Sign: {
                // Faces the traffic coming along the path.
                for (float x : {-2.6f, 2.6f})
                    mesh_.Box(at(x, 0.5f * p.height, 0), right * 0.12f, up * (0.5f * p.height), forward * 0.12f,
                              Color(0.55f, 0.56f, 0.58f));
                mesh_.Box(at(0, p.height - 1.3f, -0.2f), right * 3.2f, up * 1.3f, forward * 0.07f, Color(0.08f, 0.42f, 0.2f),
                          0, true);
                mesh_.Box(at(0, p.height - 1.3f, -0.28f), right * 2.6f, up * 0.18f, forward * 0.01f,
                          Color(0.95f, 0.95f, 0.95f));
                break;
            }
            case PropKind::Dune:
                mesh_.Column(p.position, up, p.radius, 0.3f * p.radius, p.height, Vary(Color(0.86f, 0.72f, 0.46f), v, 0.15f), 8);
                break;
            case PropKind::Rock:
                mesh_.Blob(at(0, 0.2f * p.radius, 0), p.radius, 0.7f, Vary(Color(0.5f, 0.46f, 0.42f), v, 0.3f), 2, 5);
                break;
            case PropKind::Cactus: {
                const Color green = Vary(Color(0.25f, 0.5f, 0.25f), v, 0.3f);
                mesh_.Column(p.position, up, 0.35f, 0.28f, p.height, green, 6);
                mesh_.Column(at(0.2f, 0.5f * p.height, 0), right, 0.2f, 0.2f, 0.8f, green, 4);
                mesh_.Column(at(0.95f, 0.5f * p.height - 0.2f, 0), up, 0.2f, 0.16f, 0.35f * p.height, green, 5);
                break;
            }
            case PropKind::Palm: Palm(p, at, right, forward); break;
            case PropKind::Peak: {
                const Color rock = Vary(Color(0.42f, 0.4f, 0.4f), v, 0.3f);
                mesh_.Column(p.position, up, p.radius, 0.0f, p.height, rock, 9);
                // The cap: the tip's top third, a little wider so it shows over the rock.
                mesh_.Column(at(0, 0.7f * p.height, 0), up, 0.31f * p.radius, 0.0f, 0.3f * p.height + 1.0f,
                             Color(0.95f, 0.96f, 0.98f), 9);
                break;
            }
            case PropKind::Hill:
                mesh_.Column(p.position, up, p.radius, 0.3f * p.radius, p.height, hill_, 10);
                break;
        }
    }

    void SetHillColour(const Color& c) { hill_ = c; }

private:
    template <class At>
    void House(const Prop& p, At at, const Vector3& right, const Vector3& forward) {
        const float w = 1.1f * p.radius, l = 0.7f * p.radius, h = p.height;
        const Color walls = Vary(Color(0.86f, 0.82f, 0.72f), p.variant, 0.2f);
        const Color roof = Vary(Color(0.6f, 0.22f, 0.16f), p.variant / 7, 0.3f);
        mesh_.Box(at(0, 0.5f * h, 0), right * (0.5f * w), Vector3::Up() * (0.5f * h), forward * (0.5f * l), walls);
        const Vector3 a = at(-0.55f * w, h, -0.55f * l), b = at(-0.55f * w, h, 0.55f * l);
        const Vector3 c = at(0.55f * w, h, 0.55f * l), d = at(0.55f * w, h, -0.55f * l);
        const Vector3 top0 = at(0, h + 0.45f * l, -0.55f * l), top1 = at(0, h + 0.45f * l, 0.55f * l);
        const Vector3 left[4] = {a, b, top1, top0};
        const Vector3 rightSlope[4] = {top0, top1, c, d};
        mesh_.Quad(left, roof);
        mesh_.Quad(rightSlope, roof);
        mesh_.Triangle(a, top0, d, roof);
        mesh_.Triangle(c, top1, b, roof);
    }

    template <class At>
    void Palm(const Prop& p, At at, const Vector3& right, const Vector3& forward) {
        const Color leaves = Vary(Color(0.2f, 0.55f, 0.2f), p.variant, 0.3f);
        mesh_.Column(p.position, Vector3::Up(), 0.3f, 0.18f, p.height, Color(0.5f, 0.38f, 0.24f), 5);
        const Vector3 crown = at(0, p.height, 0);
        for (int32_t i = 0; i < 5; ++i) {
            const float a = 1.2566f * static_cast<float>(i) + 0.3f * static_cast<float>(p.variant % 5);
            const Vector3 out = right * std::cos(a) + forward * std::sin(a);
            const Vector3 across = Vector3::Cross(Vector3::Up(), out) * 0.45f;
            const Vector3 tip = crown + out * 2.8f + Vector3::Down() * 1.0f;
            // Seen from above and from below.
            const Vector3 top[4] = {crown - across, tip - across * 0.3f, tip + across * 0.3f, crown + across};
            const Vector3 under[4] = {crown + across, tip + across * 0.3f, tip - across * 0.3f, crown - across};
            mesh_.Quad(top, leaves);
            mesh_.Quad(under, leaves);
        }
    }

    void Building(const Prop& p, const Vector3& right, const Vector3& forward) {
        const float s = 0.7071f * p.radius;
        const float across = 2.0f * s, along = 2.0f * s - 2.0f, h = p.height;
        const Color wall = Vary(night_ ? Color(0.22f, 0.22f, 0.26f) : Color(0.62f, 0.6f, 0.56f), p.variant, 0.35f);
        mesh_.Box(p.position + Vector3::Up() * (0.5f * h), right * (0.5f * across), Vector3::Up() * (0.5f * h),
                  forward * (0.5f * along), wall);
        // Rows of windows on the face towards the road.
        const Vector3 out = right * -p.side;
        const Vector3 face = p.position + out * (0.5f * across + 0.08f);
        const Color glass = night_ ? Color(0.07f, 0.08f, 0.12f) : Color(0.3f, 0.38f, 0.48f);
        const int32_t columns = std::max(1, static_cast<int32_t>(along / 8.0f));
        const float pitch = along / static_cast<float>(columns);
        uint32_t bits = p.variant * 2654435761U;
        for (float y = 3.0f; y + 1.6f < h - 1.0f; y += 3.5f)
            for (int32_t c = 0; c < columns; ++c) {
                const float z0 = -0.5f * along + pitch * static_cast<float>(c) + 0.8f, z1 = z0 + pitch - 1.6f;
                Vector3 q[4] = {face + forward * z0 + Vector3::Up() * y, face + forward * z0 + Vector3::Up() * (y + 1.6f),
                                face + forward * z1 + Vector3::Up() * (y + 1.6f), face + forward * z1 + Vector3::Up() * y};
                if (Vector3::Dot(Vector3::Cross(q[2] - q[0], q[3] - q[1]), out) < 0.0f) std::swap(q[1], q[3]);
                bits = bits * 1664525U + 1013904223U;
                const bool lit = night_ && (bits >> 29) < 3;  // about three in eight glow at night
                mesh_.Quad(q, lit ? kGlow : glass, lit ? 1 : 0);
            }
    }

    MeshWriter& mesh_;
    bool night_;
    Color hill_{0.4f, 0.5f, 0.3f};
};

// The flat ground beside the road from the barriers out to its width, then a slope down to the far ground.
void Strips(MeshWriter& mesh, const Engine::VertexPath& path, const Road::RoadLayout& layout, float d0, float d1,
            const Color& near, const Color& far, const float nearWidth[2], const float bottom[2]) {
    const float edge = layout.HalfWidth() + layout.barrierThickness;
    const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil((d1 - d0) / kStripStep)));
    std::vector<Vector3> rows[2][3];  // per side: at the barrier, at the flat's end, at the slope's foot
    for (int32_t s = 0; s <= steps; ++s) {
        const float d = d0 + (d1 - d0) * static_cast<float>(s) / static_cast<float>(steps);
        const Vector3 centre = path.GetPointAtDistance(d), across = path.GetNormalAtDistance(d);
        const float y = centre.y - kPropSink;
        for (int32_t k = 0; k < 2; ++k) {
            const float side = k == 0 ? -1.0f : 1.0f;
            auto at = [&](float u, float height) {
                Vector3 p = centre + across * (side * u);
                p.y = height;
                return p;
            };
            rows[k][0].push_back(at(edge, y));
            rows[k][1].push_back(at(nearWidth[k], y));
            rows[k][2].push_back(at(nearWidth[k] + std::max(20.0f, 2.5f * (y - bottom[k])), bottom[k]));
        }
    }
    // Each band from its left line to its right one, so that it faces up.
    mesh.Band(rows[0][1], rows[0][0], near);
    mesh.Band(rows[0][2], rows[0][1], far);
    mesh.Band(rows[1][0], rows[1][1], near);
    mesh.Band(rows[1][1], rows[1][2], far);
}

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
        const int32_t out = inside > 0.0f ? 0 : 1;
        look.nearWidth[out] = 28.0f;
        look.bottom[out] = -kFarGroundDepth - 1.5f;
        look.bottom[1 - out] = -kFarGroundDepth + 0.1f;
    }
    return look;
}

void FarGround(MeshWriter& mesh, const Engine::VertexPath& path, const Color& color) {
    Vector3 lo(1e9f, 0, 1e9f), hi(-1e9f, 0, -1e9f);
    float low = 1e9f;
    for (int32_t i = 0; i < path.NumPoints(); ++i) {
        const Vector3 p = path.GetPoint(i);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
        low = std::min(low, p.y);
    }
    const float y = low - kFarGroundDepth, r = kFarGroundReach;
    const Vector3 c[4] = {{lo.x - r, y, lo.z - r}, {lo.x - r, y, hi.z + r}, {hi.x + r, y, hi.z + r}, {hi.x + r, y, lo.z - r}};
    mesh.Quad(c, color);
}

// The inside of the loop as a fan from its centre, just above the far ground.
void Land(MeshWriter& mesh, const Engine::VertexPath& path, const Color& color) {
    Vector3 centre = Vector3::Zero();
    const int32_t n = path.NumPoints();
    for (int32_t i = 0; i < n; ++i) centre += path.GetPoint(i);
    centre = centre / static_cast<float>(n);
    const float y = -kFarGroundDepth + 0.1f;
    centre.y = y;
    const int32_t step = std::max(1, n / 400);
    for (int32_t i = 0; i < n; i += step) {
        Vector3 a = path.GetPoint(i), b = path.GetPoint(std::min(i + step, n) % n);
        a.y = y;
        b.y = y;
        if (Vector3::Cross(b - a, centre - a).y > 0.0f) mesh.Triangle(a, b, centre, color);
        else mesh.Triangle(a, centre, b, color);
    }
}

int32_t ChunkCount(float length) {
    return std::max(1, static_cast<int32_t>(std::lround(length / Road::kChunkLength)));
}

}  // namespace

std::vector<SceneryChunk> BuildSceneryChunks(const Engine::VertexPath& path, const Levels::LevelRoad& level) {
    std::vector<SceneryChunk> chunks;
    const float length = path.Length();
    if (path.NumPoints() < 2 || length <= 0.0f) return chunks;
    const float inside = InsideSide(path);
    const std::vector<Prop> props = PlanScenery(path, level);
    GroundLook look = GroundFor(level, inside);
    const int32_t count = ChunkCount(length);
    std::vector<MeshWriter> builders(static_cast<size_t>(count));
    MeshWriter horizon;
    PropMesher far(horizon, level.night);
    far.SetHillColour(Color(level.ground.r * 0.8f, level.ground.g * 0.8f, level.ground.b * 0.8f));
    for (const Prop& p : props) {
        if (p.along < 0.0f) {
            far.Add(p);
            continue;
        }
        const auto i = std::clamp(static_cast<int32_t>(p.along / length * static_cast<float>(count)), 0, count - 1);
        PropMesher(builders[static_cast<size_t>(i)], level.night).Add(p);
    }
    for (int32_t i = 0; i < count; ++i) {
        const float d0 = length * static_cast<float>(i) / static_cast<float>(count);
        const float d1 = i + 1 == count ? length : length * static_cast<float>(i + 1) / static_cast<float>(count);
        Strips(builders[static_cast<size_t>(i)], path, level.layout, d0, d1, look.near, look.slope, look.nearWidth,
               look.bottom);
        chunks.push_back({"Scenery" + std::to_string(i), builders[static_cast<size_t>(i)].Build("Scenery" + std::to_string(i)), true});
    }
    MeshWriter ground;
    FarGround(ground, path, look.far);
    if (look.landInside) Land(ground, path, look.land);
    chunks.push_back({"FarGround", ground.Build("FarGround"), false});
    if (!horizon.Empty()) chunks.push_back({"Horizon", horizon.Build("Horizon"), false});
    return chunks;
}

namespace {

Engine::GameObject* Attach(const std::string& holderName, std::vector<SceneryChunk> chunks, const Color& glow) {
    auto* holder = Engine::GameObject::Create(holderName);
    const auto lit = Models::LitMaterial();
    const auto glowing = Models::LitMaterial(glow, glow);
    for (SceneryChunk& chunk : chunks) {
        const bool glows = chunk.mesh->SubMeshCount() > 1;
        auto* renderer = Models::AttachMesh(holder, chunk.name, std::move(chunk.mesh),
                                            glows ? std::vector{lit, glowing} : std::vector{lit});
        if (!chunk.castsShadows) renderer->SetShadowCasting(Engine::ShadowCastingMode::Off);
    }
    return holder;
}

}  // namespace

Engine::GameObject* BuildScenery(const Engine::VertexPath& path, const Levels::LevelRoad& level) {
    return Attach("Scenery", BuildSceneryChunks(path, level), kGlow);
}

Engine::GameObject* BuildPlainGround(const Engine::VertexPath& path, const Road::RoadLayout& layout,
                                     const Color& groundColour) {
    std::vector<SceneryChunk> chunks;
    const float length = path.Length();
    if (path.NumPoints() < 2 || length <= 0.0f) return Attach("Scenery", {}, kGlow);
    const Color slope(groundColour.r * 0.9f, groundColour.g * 0.9f, groundColour.b * 0.9f);
    float width[2] = {kStripWidth, kStripWidth};
    float bottom[2] = {-kFarGroundDepth, -kFarGroundDepth};
    const int32_t count = ChunkCount(length);
    for (int32_t i = 0; i < count; ++i) {
        MeshWriter mesh;
        const float d0 = length * static_cast<float>(i) / static_cast<float>(count);
        const float d1 = i + 1 == count ? length : length * static_cast<float>(i + 1) / static_cast<float>(count);
        Strips(mesh, path, layout, d0, d1, groundColour, slope, width, bottom);
        chunks.push_back({"Ground" + std::to_string(i), mesh.Build("Ground" + std::to_string(i)), false});
    }
    MeshWriter ground;
    FarGround(ground, path, groundColour);
    chunks.push_back({"FarGround", ground.Build("FarGround"), false});
    return Attach("Scenery", std::move(chunks), kGlow);
}

Engine::GameObject* BuildLampPosts(const Engine::VertexPath& path, const Road::RoadLayout& layout,
                                   const std::vector<LampPlace>& lamps) {
    std::vector<SceneryChunk> chunks;
    const float length = path.Length();
    const int32_t count = ChunkCount(length);
    std::vector<MeshWriter> builders(static_cast<size_t>(count));
    const float pole = layout.HalfWidth() + layout.barrierThickness + 0.4f;
    const Color metal(0.42f, 0.43f, 0.45f);
    for (const LampPlace& lamp : lamps) {
        if (length <= 0.0f) break;
        const auto i = std::clamp(static_cast<int32_t>(lamp.along / length * static_cast<float>(count)), 0, count - 1);
        MeshWriter& mesh = builders[static_cast<size_t>(i)];
        const Vector3 foot = Road::PointOnRoad(path, lamp.along, lamp.side * pole) + Vector3::Down() * kPropSink;
        const float top = lamp.light.y + 0.3f - foot.y;
        Vector3 forward = path.GetDirectionAtDistance(lamp.along);
        forward.y = 0.0f;
        forward = forward.Normalized();
        const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
        mesh.Column(foot, Vector3::Up(), 0.14f, 0.09f, top, metal, 5);
        Vector3 reach = lamp.light - foot;
        reach.y = 0.0f;
        const Vector3 armMid = foot + reach * 0.5f + Vector3::Up() * top;
        mesh.Box(armMid, right * (0.5f * reach.Magnitude() + 0.05f), Vector3::Up() * 0.05f, forward * 0.05f, metal);
        mesh.Box(lamp.light + Vector3::Up() * 0.18f, right * 0.22f, Vector3::Up() * 0.08f, forward * 0.4f, kGlow, 1, true);
    }
    for (int32_t i = 0; i < count; ++i)
        if (!builders[static_cast<size_t>(i)].Empty())
            chunks.push_back({"LampPosts" + std::to_string(i),
                              builders[static_cast<size_t>(i)].Build("LampPosts" + std::to_string(i)), true});
    return Attach("LampPosts", std::move(chunks), kGlow);
}

}  // namespace Content::Scenery

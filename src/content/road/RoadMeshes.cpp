#include "content/road/RoadMeshes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "content/models/MeshBuilder.h"
#include "content/road/MeshWriter.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"

namespace Content::Road {

using Engine::Color;
using Engine::Vector3;

Color Marking::Colour() const {
    return kind == MarkingKind::Centre ? Color(0.95f, 0.75f, 0.15f) : Color(0.92f, 0.92f, 0.9f);
}

std::vector<Marking> Markings(const RoadLayout& layout) {
    constexpr float kEdgeWidth = 0.15f, kLaneWidth = 0.12f, kCentreWidth = 0.1f, kCentreGap = 0.1f;
    const float half = 0.5f * static_cast<float>(layout.laneCount) * layout.laneWidth;
    std::vector<Marking> lines;
    lines.push_back({-half, kEdgeWidth, MarkingKind::Edge});
    for (int32_t k = 1; k < layout.laneCount; ++k) {
        const float u = -half + static_cast<float>(k) * layout.laneWidth;
        if (k == layout.reversedLaneCount) {
            const float apart = 0.5f * (kCentreWidth + kCentreGap);
            lines.push_back({u - apart, kCentreWidth, MarkingKind::Centre});
            lines.push_back({u + apart, kCentreWidth, MarkingKind::Centre});
        } else {
            lines.push_back({u, kLaneWidth, MarkingKind::LaneDashes});
        }
    }
    lines.push_back({half, kEdgeWidth, MarkingKind::Edge});
    return lines;
}

namespace {

constexpr Color kAsphalt(0.22f, 0.22f, 0.235f);
constexpr Color kShoulder(0.32f, 0.32f, 0.33f);
constexpr Color kConcrete(0.66f, 0.65f, 0.62f);
constexpr Color kConcreteTop(0.74f, 0.73f, 0.7f);
constexpr Color kTunnelWall(0.55f, 0.54f, 0.5f);
constexpr Color kTunnelOutside(0.45f, 0.44f, 0.42f);
constexpr Color kLamp(1.0f, 0.95f, 0.8f);
// The drawn surface joins fewer path vertices than the collider: a new cross-section once the path has turned
// by about 0.6 degrees (a centimetre or so off the bend) or after this span.
constexpr float kDrawnTurn = 0.99995f;  // cosine
constexpr float kDrawnSpan = 24.0f;     // m
constexpr float kBarrierSink = 0.05f;   // m the kerb reaches below the surface, so no seam shows
constexpr float kTunnelWallThickness = 0.6f;
constexpr float kLampSpacing = 10.0f;   // m

Color Shade(const Color& c, float amount) {
    return Color(c.r * (1.0f + amount), c.g * (1.0f + amount), c.b * (1.0f + amount), c.a);
}

// The drawn surface: straight quads between cross-sections at some of the path's vertices, a centimetre or so
// off the collider's at most; every band, line and kerb takes its points from it, so they all fit together.
class Surface {
public:
    Surface(const Engine::VertexPath& path, const RoadLayout& layout)
        : half_(layout.HalfWidth() + layout.barrierThickness), closed_(path.IsClosed()), length_(path.Length()) {
        const int32_t n = path.NumPoints();
        if (n < 2) return;
        // A station wherever the path has turned or tilted far enough since the last one, or the span is long.
        int32_t last = 0;
        for (int32_t i = 0; i < n; ++i) {
            const bool end = !closed_ && i == n - 1;
            if (i > 0 && !end) {
                const float span = path.DistanceAtVertex(i + 1 < n ? i + 1 : i) - path.DistanceAtVertex(last);
                const bool straight = Vector3::Dot(path.GetTangent(last), path.GetTangent(i)) > kDrawnTurn;
                if (straight && span <= kDrawnSpan) continue;
            }
            AddStation(path, i);
            last = i;
        }
        if (closed_ && !along_.empty()) {
            along_.push_back(length_);
            left_.push_back(left_.front());
            right_.push_back(right_.front());
        }
    }

    bool Empty() const { return along_.size() < 2; }

    void AddStation(const Engine::VertexPath& path, int32_t i) {
        along_.push_back(path.DistanceAtVertex(i));
        left_.push_back(path.GetPoint(i) - path.GetNormal(i) * half_);
        right_.push_back(path.GetPoint(i) + path.GetNormal(i) * half_);
    }
    float Length() const { return length_; }

    Vector3 At(float d, float u) const {
        Vector3 l, r;
        Edges(d, l, r);
        return Across(l, r, u);
    }
    // The surface's left and right edge at d.
    void Edges(float d, Vector3& l, Vector3& r) const {
        const size_t i = SegmentAt(d);
        const float span = along_[i + 1] - along_[i];
        const float t = span > 0.0f ? std::clamp((d - along_[i]) / span, 0.0f, 1.0f) : 0.0f;
        l = Vector3::LerpUnclamped(left_[i], left_[i + 1], t);
        r = Vector3::LerpUnclamped(right_[i], right_[i + 1], t);
    }
    Vector3 Across(const Vector3& l, const Vector3& r, float u) const {
        return Vector3::LerpUnclamped(l, r, (u + half_) / (2.0f * half_));
    }

    // The distances from d0 to d1 with every station between them.
    void Split(float d0, float d1, std::vector<float>& out) const {
        out.clear();
        out.push_back(d0);
        auto it = std::upper_bound(along_.begin(), along_.end(), d0);
        for (; it != along_.end() && *it < d1; ++it) out.push_back(*it);
        out.push_back(d1);
    }

private:
    size_t SegmentAt(float d) const {
        auto it = std::upper_bound(along_.begin(), along_.end(), d);
        const auto i = static_cast<size_t>(std::max<std::ptrdiff_t>(0, it - along_.begin() - 1));
        return std::min(i, along_.size() - 2);
    }

    float half_;
    bool closed_;
    float length_;
    std::vector<float> along_;
    std::vector<Vector3> left_, right_;
};

// A cross-section point: lateral offset and height above the surface.
struct Profile {
    float u, h;
};

class ChunkBuilder {
public:
    ChunkBuilder(const Surface& surface, const Engine::VertexPath& path) : surface_(surface), path_(path) {
        mesh_.Reserve(2048);
    }

    // A flat band from u0 to u1 (u0 < u1) lifted above the surface, split where the surface bends.
    void Band(float d0, float d1, float u0, float u1, float lift, const Color& color, bool vary = false) {
        Sweep(d0, d1, {{u0, lift}, {u1, lift}}, {color}, vary);
    }

    // A solid swept along from d0 to d1: each profile edge p -> q faces to the left of p -> q in the (u, h)
    // plane (a profile run over the top from the left faces outwards).
    void Sweep(float d0, float d1, const std::vector<Profile>& profile, const std::vector<Color>& colors,
               bool vary = false) {
        if (d1 - d0 < 1e-3f) return;
        surface_.Split(d0, d1, stations_);
        // Stations closer than a millimetre would make slivers.
        stations_.erase(std::unique(stations_.begin(), stations_.end(), [](float x, float y) { return y - x < 1e-3f; }),
                        stations_.end());
        if (stations_.back() < d1) stations_.back() = d1;
        rows_.resize(std::max(rows_.size(), profile.size()));
        for (size_t k = 0; k < profile.size(); ++k) rows_[k].clear();
        for (float d : stations_) {
            Vector3 l, r;
            surface_.Edges(d, l, r);
            for (size_t k = 0; k < profile.size(); ++k)
                rows_[k].push_back(surface_.Across(l, r, profile[k].u) + Vector3::Up() * profile[k].h);
        }
        for (size_t k = 0; k + 1 < profile.size(); ++k)
            mesh_.Band(rows_[k], rows_[k + 1], colors[std::min(k, colors.size() - 1)], 0, vary ? 0.08f : 0.0f);
    }

    // The closed ring between two profiles at distance d, facing back (against the path) or forward.
    void Cap(float d, const std::vector<Profile>& outline, bool forward, const Color& color) {
        const Vector3 facing = path_.GetDirectionAtDistance(d) * (forward ? 1.0f : -1.0f);
        for (size_t k = 0; k + 3 < outline.size(); k += 2) {
            Vector3 c[4] = {Point(d, outline[k]), Point(d, outline[k + 1]), Point(d, outline[k + 3]),
                            Point(d, outline[k + 2])};
            Facing(c, facing, color);
        }
    }

    // A glowing box hanging with its top at height `top` above the surface.
    void Lamp(float d, float u, float top, const Color& color) {
        const Vector3 forward = path_.GetDirectionAtDistance(d);
        const Vector3 right = Vector3::Cross(Vector3::Up(), forward).Normalized();
        const Vector3 centre = Point(d, {u, top - 0.06f});
        const Vector3 hx = right * 0.25f, hy = Vector3::Up() * 0.06f, hz = forward * 0.8f;
        auto p = [&](float x, float y, float z) { return centre + hx * x + hy * y + hz * z; };
        const Models::BoxFaces box = Models::MakeBoxFaces(p);
        for (int32_t f : {5, 0, 1, 2, 3}) mesh_.Quad(box.face[f], color, 1);  // all but the top, against the roof
    }

    std::shared_ptr<Engine::Mesh> Build(const std::string& name) { return mesh_.Build(name); }

private:
    Vector3 Point(float d, const Profile& p) const { return surface_.At(d, p.u) + Vector3::Up() * p.h; }

    void Facing(Vector3 (&c)[4], const Vector3& facing, const Color& color) {
        if (Vector3::Dot(Vector3::Cross(c[2] - c[0], c[3] - c[1]), facing) < 0.0f) std::swap(c[1], c[3]);
        mesh_.Quad(c, color);
    }

    const Surface& surface_;
    const Engine::VertexPath& path_;
    MeshWriter mesh_;
    std::vector<float> stations_;
    std::vector<std::vector<Vector3>> rows_;
};

void Asphalt(ChunkBuilder& chunk, const RoadLayout& layout, float d0, float d1) {
    const float lanes = 0.5f * static_cast<float>(layout.laneCount) * layout.laneWidth;
    const float edge = layout.HalfWidth();
    chunk.Band(d0, d1, -lanes, lanes, 0.0f, kAsphalt, true);
    if (edge - lanes > 1e-3f) {
        chunk.Band(d0, d1, -edge, -lanes, 0.0f, kShoulder);
        chunk.Band(d0, d1, lanes, edge, 0.0f, kShoulder);
    }
    for (const Marking& line : Markings(layout)) {
        const float u0 = line.offset - 0.5f * line.width, u1 = line.offset + 0.5f * line.width;
        if (!line.Dashed()) {
            chunk.Band(d0, d1, u0, u1, kMarkingLift, line.Colour());
            continue;
        }
        for (float start = std::floor(d0 / kDashPeriod) * kDashPeriod; start < d1; start += kDashPeriod) {
            const float a = std::max(start, d0), b = std::min(start + kDashLength, d1);
            if (b > a) chunk.Band(a, b, u0, u1, kMarkingLift, line.Colour());
        }
    }
}

void Kerbs(ChunkBuilder& chunk, const RoadLayout& layout, float d0, float d1) {
    const float inner = layout.HalfWidth(), outer = inner + layout.barrierThickness;
    const float h = layout.barrierHeight, t = layout.barrierThickness;
    // A safety kerb: upright outside, a sloped foot on the road side.
    const std::vector<Color> colors{kConcrete, kConcreteTop, kConcrete, kConcrete};
    chunk.Sweep(d0, d1,
                {{-outer, -kBarrierSink}, {-outer, h}, {-inner - 0.4f * t, h}, {-inner, 0.3f * h},
                 {-inner, -kBarrierSink}},
                colors);
    chunk.Sweep(d0, d1,
                {{inner, -kBarrierSink}, {inner, 0.3f * h}, {inner + 0.4f * t, h}, {outer, h}, {outer, -kBarrierSink}},
                {kConcrete, kConcrete, kConcreteTop, kConcrete});
}

void Tunnel(ChunkBuilder& chunk, const RoadLayout& layout, const TunnelSpan& tunnel, float d0, float d1) {
    const float a = std::max(d0, tunnel.start), b = std::min(d1, tunnel.end);
    if (b <= a) return;
    const float in = layout.HalfWidth() + layout.barrierThickness, out = in + kTunnelWallThickness;
    const float roof = tunnel.height, top = tunnel.height + tunnel.roofThickness;
    const std::vector<Profile> outside{{-out, -kBarrierSink}, {-out, top}, {out, top}, {out, -kBarrierSink}};
    const std::vector<Profile> inside{{in, -kBarrierSink}, {in, roof}, {-in, roof}, {-in, -kBarrierSink}};
    chunk.Sweep(a, b, outside, {kTunnelOutside});
    chunk.Sweep(a, b, inside, {kTunnelWall, Shade(kTunnelWall, -0.2f), kTunnelWall});
    // The portals: left wall, roof and right wall ends as pairs of outline points.
    const std::vector<Profile> ring{{-out, -kBarrierSink}, {-in, -kBarrierSink}, {-out, top},          {-in, roof},
                                    {out, top},            {in, roof},           {out, -kBarrierSink}, {in, -kBarrierSink}};
    if (a == tunnel.start) chunk.Cap(a, ring, false, kTunnelOutside);
    if (b == tunnel.end) chunk.Cap(b, ring, true, kTunnelOutside);
    const float row = 0.25f * static_cast<float>(layout.laneCount) * layout.laneWidth;
    for (float d = tunnel.start + 0.5f * kLampSpacing; d < tunnel.end; d += kLampSpacing)
        if (d >= d0 && d < d1)
            for (float u : {-row, row}) chunk.Lamp(d, u, roof, kLamp);
}

}  // namespace

int32_t ChunkCount(float pathLength) {
    return std::max(1, static_cast<int32_t>(std::lround(pathLength / kChunkLength)));
}

float ChunkStart(float pathLength, int32_t count, int32_t i) {
    return i >= count ? pathLength : pathLength * static_cast<float>(i) / static_cast<float>(count);
}

int32_t ChunkAt(float pathLength, int32_t count, float d) {
    return std::clamp(static_cast<int32_t>(d / pathLength * static_cast<float>(count)), 0, count - 1);
}

std::vector<RoadChunk> BuildRoadChunks(const Engine::VertexPath& path, const RoadLayout& layout,
                                       const std::vector<TunnelSpan>& tunnels) {
    std::vector<RoadChunk> chunks;
    const Surface surface(path, layout);
    if (surface.Empty()) return chunks;
    const float length = path.Length();
    const int32_t count = ChunkCount(length);
    for (int32_t i = 0; i < count; ++i) {
        const float d0 = ChunkStart(length, count, i), d1 = ChunkStart(length, count, i + 1);
        ChunkBuilder chunk(surface, path);
        Asphalt(chunk, layout, d0, d1);
        Kerbs(chunk, layout, d0, d1);
        for (const TunnelSpan& tunnel : tunnels) Tunnel(chunk, layout, tunnel, d0, d1);
        chunks.push_back({d0, d1, chunk.Build("RoadChunk" + std::to_string(i))});
    }
    return chunks;
}

Engine::GameObject* BuildRoadLook(Engine::GameObject* road, const RoadLayout& layout,
                                  const std::vector<TunnelSpan>& tunnels) {
    auto* holder = Engine::GameObject::Create("RoadMeshes");
    holder->transform()->SetParent(road->transform(), false);
    const Engine::VertexPath* path = nullptr;
    if (auto* pathHolder = road->GetComponent<Engine::PathHolder>()) path = &pathHolder->Path();
    ENGINE_ASSERT(path != nullptr, "a road object holds its path");
    if (path == nullptr) return holder;
    const auto lit = Models::LitMaterial();
    const auto lamps = Models::LitMaterial(kLamp, Color(1.0f, 0.92f, 0.75f));
    for (RoadChunk& chunk : BuildRoadChunks(*path, layout, tunnels)) {
        const bool hasLamps = chunk.mesh->SubMeshCount() > 1;
        const std::string name = chunk.mesh->Name();
        auto* renderer = Models::AttachMesh(holder, name, std::move(chunk.mesh),
                                            hasLamps ? std::vector{lit, lamps} : std::vector{lit});
        // Flat asphalt and low kerbs add little to the shadow map but would double the road's draw calls; a
        // tunnel's roof does shade the road beneath it.
        renderer->SetShadowCasting(hasLamps ? Engine::ShadowCastingMode::On : Engine::ShadowCastingMode::Off);
    }
    return holder;
}

}  // namespace Content::Road

/*
 * Collects vertices and triangle indices for simple shapes and hands them over as one mesh. Each
 * shape appends its vertices through Add, then indices that refer to them, so shapes can be mixed
 * freely before Build. Positions, normals and colours are parallel arrays and must grow together.
 * Any submesh number above zero goes to the second index list, everything else to the first. Build
 * empties the writer, which can then be filled again.
 */
#include "content/road/MeshWriter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "content/models/MeshBuilder.h"

namespace Content::Road {

using Engine::Color;
using Engine::Vector3;

namespace {

// A small hash for repeatable colour variation, in -0.5 .. 0.5.
float Jitter(int32_t key) {
    // Unsigned, so that the multiplications wrap around instead of overflowing.
    auto i = static_cast<uint32_t>(key);
    i ^= i >> 16;
    i *= 0x7feb352dU;
    i ^= i >> 15;
    i *= 0x846ca68bU;
    i ^= i >> 16;
    // The low 16 bits make the result: 0 gives -0.5 and 65535 gives 0.5.
    return static_cast<float>(i & 0xffffU) / 65535.0f - 0.5f;
}

void Push(std::vector<int32_t>& t, std::initializer_list<int32_t> indices) {
    const size_t at = t.size();
    t.resize(at + indices.size());
    std::copy(indices.begin(), indices.end(), t.data() + at);
}

}  // namespace

void MeshWriter::Reserve(size_t vertices) {
    v_.reserve(v_.size() + vertices);
    n_.reserve(n_.size() + vertices);
    c_.reserve(c_.size() + vertices);
    // Three indices for every two vertices is the ratio of a Quad, with 4 vertices and 6 indices.
    // Only the first submesh gets room.
    t_[0].reserve(t_[0].size() + vertices * 3 / 2);
}

int32_t MeshWriter::Add(const Vector3& p, const Vector3& n, Engine::Color32 c) {
    v_.push_back(p);
    n_.push_back(n);
    c_.push_back(c);
    return static_cast<int32_t>(v_.size()) - 1;
}

void MeshWriter::Band(const std::vector<Vector3>& a, const std::vector<Vector3>& b, const Color& color, int32_t submesh,
                      float colourVariation) {
    // Stations beyond the shorter edge are ignored, and fewer than two add nothing.
    const size_t n = std::min(a.size(), b.size());
    if (n < 2) return;
    const auto base = static_cast<int32_t>(v_.size());
    const Engine::Color32 plain(color);
    for (size_t s = 0; s < n; ++s) {
        // The direction runs from the station before to the one after, which smooths the shading
        // along the band; the two ends use their single neighbour.
        const Vector3 along = a[std::min(s + 1, n - 1)] - a[s > 0 ? s - 1 : 0];
        const Vector3 normal = Vector3::Cross(along, b[s] - a[s]).Normalized();
        Engine::Color32 c = plain;
        if (colourVariation > 0.0f) {
            // The key comes from the position, so the same station gets the same shade on every
            // build. A variation of 0.2 scales the colour by 0.9 to 1.1.
            const float k = 1.0f + colourVariation * Jitter(static_cast<int32_t>(a[s].x * 3.0f + a[s].z * 7.0f));
            c = Engine::Color32(Color(color.r * k, color.g * k, color.b * k, color.a));
        }
        Add(a[s], normal, c);
        Add(b[s], normal, c);
    }
    auto& t = Tris(submesh);
    for (size_t s = 0; s + 1 < n; ++s) {
        // Each station added its a vertex and then its b vertex, so i0 and i1 lie on a, i3 and i2
        // on b.
        const int32_t i0 = base + 2 * static_cast<int32_t>(s), i1 = i0 + 2, i2 = i0 + 3, i3 = i0 + 1;
        Push(t, {i0, i1, i2, i0, i2, i3});
    }
}

void MeshWriter::Quad(const Vector3 (&c)[4], const Color& color, int32_t submesh) {
    // Crossing the diagonals takes all four corners into account, so a slightly bent quad gets an
    // averaged normal.
    const Vector3 normal = Vector3::Cross(c[2] - c[0], c[3] - c[1]).Normalized();
    const Engine::Color32 c32(color);
    const int32_t base = Add(c[0], normal, c32);
    for (int32_t i = 1; i < 4; ++i) Add(c[i], normal, c32);
    Push(Tris(submesh), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshWriter::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color, int32_t submesh) {
    const Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
    const Engine::Color32 c32(color);
    const int32_t base = Add(a, normal, c32);
    Add(b, normal, c32);
    Add(c, normal, c32);
    Push(Tris(submesh), {base, base + 1, base + 2});
}

void MeshWriter::Box(const Vector3& o, const Vector3& x, const Vector3& y, const Vector3& z, const Color& color,
                     int32_t submesh, bool bottom) {
    auto p = [&](float i, float j, float k) { return o + x * i + y * j + z * k; };
    const Models::BoxFaces box = Models::MakeBoxFaces(p);
    // Face 5 is the one left out without bottom, so this depends on the face order of
    // MakeBoxFaces.
    for (int32_t f = 0; f < (bottom ? 6 : 5); ++f) Quad(box.face[f], color, submesh);
}

void MeshWriter::Column(const Vector3& base, const Vector3& axis, float r0, float r1, float height, const Color& color,
                        int32_t segments, int32_t submesh) {
    segments = std::max(3, segments);
    const Vector3 up = axis.Normalized();
    // Any two directions across the axis, turning clockwise seen from above for an upright column.
    const Vector3 side = std::fabs(up.y) > 0.9f ? Vector3::Right() : Vector3::Up();
    // The side chosen above is never parallel to the axis, so this product has a length to
    // normalize.
    const Vector3 u = Vector3::Cross(up, side).Normalized();
    const Vector3 w = Vector3::Cross(u, up);
    const Vector3 top = base + up * height;
    const Engine::Color32 c32(color);
    // Tilts the side normals along the axis as the column narrows: from 0.5 to 0.3 over a height
    // of 2 the slope is 0.1. The lower limit avoids dividing by a zero height.
    const float slope = (r0 - r1) / std::max(height, 1e-4f);
    const int32_t first = static_cast<int32_t>(v_.size());
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // The last pass repeats the first direction, so the side indices need no wrapping: 6 segments
    // make 7 pairs.
    for (int32_t i = 0; i <= segments; ++i) {
        const float a = step * static_cast<float>(i);
        const Vector3 radial = u * std::cos(a) + w * std::sin(a);
        const Vector3 normal = (radial + up * slope).Normalized();
        Add(base + radial * r0, normal, c32);
        Add(top + radial * r1, normal, c32);
    }
    auto& t = Tris(submesh);
    for (int32_t i = 0; i < segments; ++i) {
        const int32_t b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        Push(t, {b0, t0, t1, b0, t1, b1});
    }
    // The cap has vertices of its own, with the axis as normal, to keep a hard edge against the
    // smooth side. A spike would only get triangles without area. Add leaves the index lists
    // alone, so the reference t stays valid here.
    if (r1 > 0.0f) {
        const int32_t centre = Add(top, up, c32);
        for (int32_t i = 0; i < segments; ++i) {
            const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
            const int32_t p0 = Add(top + (u * std::cos(a0) + w * std::sin(a0)) * r1, up, c32);
            const int32_t p1 = Add(top + (u * std::cos(a1) + w * std::sin(a1)) * r1, up, c32);
            // p1 comes before p0 to make the cap face outwards along the axis.
            Push(t, {centre, p1, p0});
        }
    }
}

void MeshWriter::Blob(const Vector3& centre, float radius, float squash, const Color& color, int32_t rings,
                      int32_t segments, int32_t submesh) {
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    const float pi = std::numbers::pi_v<float>;
    const Engine::Color32 c32(color);
    const int32_t first = static_cast<int32_t>(v_.size());
    for (int32_t r = 0; r <= rings; ++r) {
        const float polar = pi * static_cast<float>(r) / static_cast<float>(rings);
        // The seam column is stored twice, so with 3 rings and 6 segments there are 4 rows of 7
        // vertices.
        for (int32_t s = 0; s <= segments; ++s) {
            const float azimuth = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            // Squash changes only the height of the positions; the normals remain those of a round
            // ball.
            Add(centre + Vector3(n.x * radius, n.y * radius * squash, n.z * radius), n, c32);
        }
    }
    auto& t = Tris(submesh);
    const int32_t row = segments + 1;
    for (int32_t r = 0; r < rings; ++r)
        for (int32_t s = 0; s < segments; ++s) {
            const int32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // At the poles a whole row falls on one point, so one triangle of each pair there has
            // practically no area.
            Push(t, {a, b, d, a, d, c});
        }
}

std::shared_ptr<Engine::Mesh> MeshWriter::Build(const std::string& name) {
    auto mesh = std::make_shared<Engine::Mesh>(name);
    mesh->SetVertices(std::move(v_));
    mesh->SetNormals(std::move(n_));
    mesh->SetColors(std::move(c_));
    // The count is set before the triangles that refer to it. If only the second list is filled,
    // the first submesh still exists, empty, and the numbering holds.
    mesh->SetSubMeshCount(t_[1].empty() ? 1 : 2);
    mesh->SetTriangles(std::move(t_[0]), 0);
    if (!t_[1].empty()) mesh->SetTriangles(std::move(t_[1]), 1);
    // A moved-from vector is valid but its contents are unspecified; clearing makes the writer
    // surely empty.
    v_.clear();
    n_.clear();
    c_.clear();
    t_[0].clear();
    t_[1].clear();
    return mesh;
}

}  // namespace Content::Road

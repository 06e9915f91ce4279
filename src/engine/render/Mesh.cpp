/*
 * Edits triangle geometry while keeping its arrays in step: normals, uvs and colours are empty or
 * as long as the vertices, and indices name existing vertices. Setters check their input first and
 * throw before touching the mesh, then store it and bump the version. Vertices therefore come
 * first, since the other setters are checked against the current vertex count. Replacing vertices
 * later drops what no longer fits.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

void CheckLength(size_t count, size_t vertices, const char* what) {
    // Zero entries pass, which is how a caller removes an attribute.
    if (count != 0 && count != vertices)
        throw std::invalid_argument(std::string("Mesh ") + what + ": " + std::to_string(count) + " for " +
                                    std::to_string(vertices) + " vertices");
}

}  // namespace

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    VerticesReplaced();
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    VerticesReplaced();
}

void Mesh::VerticesReplaced() {
    const size_t n = vertices_.size();
    // Only the length is compared, so normals of a matching count survive and still describe the
    // old positions until they are set or recalculated.
    if (normals_.size() != n) normals_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    // One bad index empties the whole list, but the submesh stays so later ones keep their
    // numbers. Going from 4 vertices to 3, {0,1,2, 0,2,3} is cleared because of the 3, while
    // {0,1,2} is kept.
    for (auto& triangles : submeshes_)
        if (std::any_of(triangles.begin(), triangles.end(),
                        [n](int32_t i) { return i < 0 || static_cast<size_t>(i) >= n; }))
            triangles.clear();
    RecalculateBounds();
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckLength(normals.size(), vertices_.size(), "normals");
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    CheckLength(uv.size(), vertices_.size(), "uvs");
    uv_ = std::move(uv);
    Changed();
}

void Mesh::SetUV(std::span<const Vector2> uv) {
    CheckLength(uv.size(), vertices_.size(), "uvs");
    uv_.assign(uv.begin(), uv.end());
    Changed();
}

void Mesh::SetColors(std::vector<Color32> colors) {
    CheckLength(colors.size(), vertices_.size(), "colours");
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetColors(std::span<const Color32> colors) {
    CheckLength(colors.size(), vertices_.size(), "colours");
    colors_.assign(colors.begin(), colors.end());
    Changed();
}

void Mesh::SetSubMeshCount(int32_t count) {
    // Zero or less becomes 1. Shrinking drops the last lists, growing adds empty ones.
    submeshes_.resize(static_cast<size_t>(std::max(count, 1)));
    Changed();
}

void Mesh::SetTriangles(std::vector<int32_t> triangles, int32_t submesh) {
    // Runs before the move, so a throw leaves the old list and the version as they were.
    CheckTriangles(triangles, submesh);
    submeshes_[static_cast<size_t>(submesh)] = std::move(triangles);
    Changed();
}

void Mesh::SetTriangles(std::span<const int32_t> triangles, int32_t submesh) {
    CheckTriangles(triangles, submesh);
    submeshes_[static_cast<size_t>(submesh)].assign(triangles.begin(), triangles.end());
    Changed();
}

void Mesh::CheckTriangles(std::span<const int32_t> triangles, int32_t submesh) const {
    if (submesh < 0 || submesh >= SubMeshCount())
        throw std::out_of_range("Mesh submesh " + std::to_string(submesh) + " of " + std::to_string(SubMeshCount()));
    // An empty list passes, since 0 is a multiple of 3, and clears the submesh.
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("Mesh triangles: " + std::to_string(triangles.size()) + " indices");
    const auto n = static_cast<int32_t>(vertices_.size());
    for (int32_t i : triangles)
        if (i < 0 || i >= n)
            throw std::invalid_argument("Mesh triangle index " + std::to_string(i) + " of " + std::to_string(n) +
                                        " vertices");
}

const std::vector<int32_t>& Mesh::GetTriangles(int32_t submesh) const {
    if (submesh < 0 || submesh >= SubMeshCount())
        throw std::out_of_range("Mesh submesh " + std::to_string(submesh) + " of " + std::to_string(SubMeshCount()));
    return submeshes_[static_cast<size_t>(submesh)];
}

int32_t Mesh::TriangleIndexCount() const {
    size_t count = 0;
    for (const auto& t : submeshes_) count += t.size();
    return static_cast<int32_t>(count);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size(), Vector3::Zero());
    for (const auto& triangles : submeshes_)
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const auto a = static_cast<size_t>(triangles[t]);
            const auto b = static_cast<size_t>(triangles[t + 1]);
            const auto c = static_cast<size_t>(triangles[t + 2]);
            // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out of the front.
            const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // larger triangles weigh more. Legs of 2 and 2 at a right angle add length 4, legs of
            // 1 and 1 add 1.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    // Sums near zero, from unused vertices, degenerate triangles or faces that cancel out, have no
    // direction to normalize, so they become up.
    for (auto& n : normals) n = n.SqrMagnitude() > 1e-20f ? n.Normalized() : Vector3::Up();
    normals_ = std::move(normals);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Engine::Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty submesh remains, so the default submesh 0 is still valid afterwards.
    submeshes_.assign(1, {});
    bounds_ = {};
    Changed();
}

void Mesh::Append(const Mesh& other, const Vector3& offset, int32_t submesh) {
    if (submesh < 0) throw std::out_of_range("Mesh submesh " + std::to_string(submesh));
    // Taken before anything is appended: it is both the number of old vertices to fill for and the
    // shift for the new indices.
    const size_t base = vertices_.size();
    const size_t added = other.vertices_.size();
    // Attributes one side lacks are filled so both keep one entry per vertex.
    auto merge = [&](auto& mine, const auto& theirs, auto fill) {
        if (mine.empty() && theirs.empty()) return;
        // With 4 vertices here without normals and 3 arriving with them, 4 ups are written first
        // and the 3 follow, giving 7.
        if (mine.empty()) mine.assign(base, fill);
        if (theirs.empty())
            mine.insert(mine.end(), added, fill);
        else
            mine.insert(mine.end(), theirs.begin(), theirs.end());
    };
    merge(normals_, other.normals_, Vector3::Up());
    merge(uv_, other.uv_, Vector2::Zero());
    merge(colors_, other.colors_, Color32(255, 255, 255, 255));
    for (const auto& v : other.vertices_) vertices_.push_back(v + offset);
    // Only grows: with one submesh, appending into 3 makes four, and 1 and 2 stay empty.
    if (submesh >= SubMeshCount()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    auto& triangles = submeshes_[static_cast<size_t>(submesh)];
    // Flattens all of the other mesh's submeshes into this one list. With base 4, its index 2
    // becomes 6.
    for (const auto& list : other.submeshes_)
        for (int32_t i : list) triangles.push_back(i + static_cast<int32_t>(base));
    RecalculateBounds();
    Changed();
}

}  // namespace Engine

/*
 * Collects vertices and the index triples that join them into triangles. Quads go through the same
 * two lists, and their indices count from the vertices already present.
 */
#include "engine/ui/VertexHelper.h"

#include "engine/core/Assert.h"

namespace Engine {

void VertexHelper::Clear() {
    // Both lists go together, since indices left behind would name vertices that no longer exist.
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector2& uv0) {
    vertices_.push_back({position, color, uv0});
}

void VertexHelper::AddTriangle(int32_t i0, int32_t i1, int32_t i2) {
    const int32_t n = CurrentVertCount();
    ENGINE_ASSERT(i0 >= 0 && i0 < n && i1 >= 0 && i1 < n && i2 >= 0 && i2 < n,
                  "triangle names a vertex that was not added");
    // Checked again so that a bad triangle is dropped whenever execution continues past the
    // assertion.
    if (i0 < 0 || i0 >= n || i1 < 0 || i1 >= n || i2 < 0 || i2 >= n) return;
    indices_.insert(indices_.end(), {i0, i1, i2});
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    // Taken before the vertices are added: with 4 present, the triangles are 4, 5, 6 and 6, 7, 4,
    // sharing the diagonal.
    const int32_t start = CurrentVertCount();
    for (const auto& v : quad) vertices_.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddQuad(const Vector2& min, const Vector2& max, const Color32& color, const Vector2& uvMin,
                           const Vector2& uvMax) {
    const UIVertex quad[4] = {{{min.x, min.y, 0.0f}, color, {uvMin.x, uvMin.y}},
                              {{min.x, max.y, 0.0f}, color, {uvMin.x, uvMax.y}},
                              {{max.x, max.y, 0.0f}, color, {uvMax.x, uvMax.y}},
                              {{max.x, min.y, 0.0f}, color, {uvMax.x, uvMin.y}}};
    AddUIVertexQuad(quad);
}

// The reference holds only until vertices are next added or cleared, as growth may move them.
UIVertex& VertexHelper::VertexAt(int32_t i) {
    ENGINE_ASSERT(i >= 0 && i < CurrentVertCount(), "vertex index out of range");
    return vertices_[static_cast<size_t>(i)];
}

}  // namespace Engine

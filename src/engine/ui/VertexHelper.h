#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// One vertex of a UI mesh, in the graphic's own space (the pivot is the origin).
struct UIVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
};

// The geometry a graphic would draw: vertices and triangles (three indices each). Graphics fill it in
// OnPopulateMesh; the renderer reads it.
class VertexHelper {
public:
    void Clear();
    int32_t CurrentVertCount() const { return static_cast<int32_t>(vertices_.size()); }
    int32_t CurrentIndexCount() const { return static_cast<int32_t>(indices_.size()); }

    void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0);
    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    // The indices must name vertices already added.
    void AddTriangle(int32_t i0, int32_t i1, int32_t i2);
    // Four vertices, clockwise from the bottom-left, as two triangles.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // An axis-aligned quad from min to max with the uv rectangle from uvMin to uvMax.
    void AddQuad(const Vector2& min, const Vector2& max, const Color32& color, const Vector2& uvMin,
                 const Vector2& uvMax);

    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<int32_t>& Indices() const { return indices_; }
    UIVertex& VertexAt(int32_t i);

private:
    std::vector<UIVertex> vertices_;
    std::vector<int32_t> indices_;
};

}  // namespace Engine

#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Triangle geometry: per-vertex positions with optional normals, uvs and colours, and one triangle list per
// submesh (each drawn with the renderer's material of the same index). Triangles wind clockwise seen from
// the front, as the engine's left-handed space has it.
class Mesh : public Object {
public:
    Mesh() = default;
    explicit Mesh(std::string name) { SetName(std::move(name)); }

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    // Replacing the vertices drops normals, uvs and colours of another length and every triangle list
    // that names a vertex no longer there.
    void SetVertices(std::vector<Vector3> vertices);
    // The span overloads copy into the storage the mesh already holds, so refilling a mesh of the same size
    // each frame allocates nothing.
    void SetVertices(std::span<const Vector3> vertices);
    const std::vector<Vector3>& Normals() const { return normals_; }  // empty or one per vertex
    const std::vector<Vector2>& UV() const { return uv_; }             // empty or one per vertex
    const std::vector<Color32>& Colors() const { return colors_; }     // empty (white) or one per vertex
    // Each throws std::invalid_argument unless it holds one entry per vertex (or none).
    void SetNormals(std::vector<Vector3> normals);
    void SetUV(std::vector<Vector2> uv);
    void SetUV(std::span<const Vector2> uv);
    void SetColors(std::vector<Color32> colors);
    void SetColors(std::span<const Color32> colors);

    int32_t SubMeshCount() const { return static_cast<int32_t>(submeshes_.size()); }
    void SetSubMeshCount(int32_t count);  // at least 1
    // Throws std::invalid_argument for a count that is no multiple of 3 or an index outside the vertices;
    // std::out_of_range for a submesh outside 0 .. SubMeshCount() - 1.
    void SetTriangles(std::vector<int32_t> triangles, int32_t submesh = 0);
    void SetTriangles(std::span<const int32_t> triangles, int32_t submesh = 0);
    const std::vector<int32_t>& GetTriangles(int32_t submesh = 0) const;
    int32_t TriangleIndexCount() const;  // over every submesh

    // Smooth normals from the triangles (area weighted); vertices on no triangle get up.
    void RecalculateNormals();
    // The box around the vertices; set by SetVertices.
    const Engine::Bounds& Bounds() const { return bounds_; }
    void RecalculateBounds();

    void Clear();
    // Changes with every edit, so a renderer knows to upload the mesh again.
    uint32_t Version() const { return version_; }

    // Appends another mesh's geometry moved by offset into submesh (created when missing); lets builders
    // put many parts into one mesh and one draw call.
    void Append(const Mesh& other, const Vector3& offset = Vector3::Zero(), int32_t submesh = 0);

private:
    void Changed() { ++version_; }
    void VerticesReplaced();
    void CheckTriangles(std::span<const int32_t> triangles, int32_t submesh) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<std::vector<int32_t>> submeshes_{1};
    Engine::Bounds bounds_;
    uint32_t version_ = 1;
};

}  // namespace Engine

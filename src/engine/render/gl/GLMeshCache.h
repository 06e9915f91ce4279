#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {
class Mesh;
}

namespace Engine::GL {

// A mesh on the GPU: one vertex buffer, one index buffer holding every submesh's triangles back to back.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::shared_ptr<ObjectLife> life;  // the mesh's: the entry goes when the mesh dies
    uint32_t version = 0;
    int32_t uploads = 0;
    GLsizeiptr vertexBytes = 0;
    GLsizeiptr indexBytes = 0;
    struct Range {
        GLsizei first = 0;
        GLsizei count = 0;
    };
    std::vector<Range> submeshes;
};

// GPU copies of meshes, uploaded on first use and again whenever the mesh's version moves on.
class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // The uploaded mesh, current with its version; null for a mesh without vertices.
    const GpuMesh* Get(const Mesh& mesh);
    void Release(const Mesh* mesh);
    // Frees the entries of meshes destroyed since.
    void CollectDead();
    void Clear();
    size_t Size() const { return entries_.size(); }
    int32_t UploadsThisFrame() const { return uploads_; }
    void ResetFrameCounters() { uploads_ = 0; }

private:
    void Upload(const Mesh& mesh, GpuMesh& entry);

    std::unordered_map<const Mesh*, GpuMesh> entries_;
    std::vector<uint8_t> scratch_;
    std::vector<uint32_t> indices_;
    int32_t uploads_ = 0;
};

// Interleaved vertex as uploaded.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36);

}  // namespace Engine::GL

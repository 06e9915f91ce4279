/*
 * Keeps a GPU copy of each mesh that has been drawn, packing its separate vertex streams into one
 * interleaved buffer and its submeshes into one index buffer. Get finds or makes the entry and
 * calls Upload when the mesh's version has moved on; Upload gathers the data in scratch_ and
 * indices_, which are reused between uploads, and sends it through Fill. An entry lives until its
 * mesh is released or found dead. Uploading and freeing need a current GL context.
 */
#include "engine/render/gl/GLMeshCache.h"

#include <cstddef>
#include <cstring>

#include "engine/core/Assert.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GLEntries.h"
#include "engine/render/gl/GLProgram.h"

namespace Engine::GL {
namespace {

// Zeroes the names after deleting, so a second call does nothing and a vao of 0 tells Get and
// Upload to build anew.
void FreeBuffers(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
}

// Replaces a buffer's contents; a buffer that changed before is treated as streaming and orphaned first.
void Fill(GLenum target, GLsizeiptr& capacity, GLsizeiptr bytes, const void* data, bool streaming) {
    if (!streaming) {
        glBufferData(target, bytes, data, GL_STATIC_DRAW);
        capacity = bytes;
        return;
    }
    // Reserves half as much again, so the size stays steady while a mesh grows: 1000 bytes into a
    // capacity of 800 makes it 1500, and 1400 bytes later still fit.
    if (bytes > capacity) capacity = bytes + bytes / 2;
    glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(target, 0, bytes, data);
}

}  // namespace

MeshCache::~MeshCache() { Clear(); }

// The pointer survives the adding of other entries, since unordered_map does not move its
// elements, and ends when Release, CollectDead or Clear erases the entry. A mesh that has lost its
// vertices gives null but keeps its old buffers until then.
const GpuMesh* MeshCache::Get(const Mesh& mesh) {
    if (mesh.Vertices().empty()) return nullptr;
    auto [it, added] = entries_.try_emplace(&mesh);
    GpuMesh& entry = it->second;
    // Another mesh at the address of a dead one starts afresh.
    if (!added && entry.life != mesh.Life()) {
        // The new mesh could carry the same version number as the dead one, so the version alone
        // would not show the change. The reset also returns uploads to 0.
        FreeBuffers(entry);
        entry = GpuMesh{};
    }
    if (entry.vao == 0 || entry.version != mesh.Version()) Upload(mesh, entry);
    return &entry;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& entry) {
    // The first upload is static and exactly sized; a second one shows that the mesh changes, and
    // from then on the buffers stream.
    const bool streaming = entry.uploads > 0;
    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vbo);
        glGenBuffers(1, &entry.ibo);
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
        // The vertex array records this binding, so a draw needs to bind only the vertex array to
        // find its indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
        const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
        glEnableVertexAttribArray(kUV);
        glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, uv)));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    } else {
        glBindVertexArray(entry.vao);
        // The array buffer binding is not part of the vertex array, unlike the index buffer, so it
        // has to be bound again before Fill writes to it.
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    }

    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UV();
    const auto& colors = mesh.Colors();
    const size_t n = positions.size();
    ENGINE_ASSERT(normals.empty() || normals.size() == n, "a mesh keeps one normal per vertex or none");
    ENGINE_ASSERT(uvs.empty() || uvs.size() == n, "a mesh keeps one uv per vertex or none");
    ENGINE_ASSERT(colors.empty() || colors.size() == n, "a mesh keeps one colour per vertex or none");
    scratch_.resize(n * sizeof(PackedVertex));
    for (size_t i = 0; i < n; ++i) {
        PackedVertex v{};
        v.position[0] = positions[i].x;
        v.position[1] = positions[i].y;
        v.position[2] = positions[i].z;
        if (normals.size() == n) {
            v.normal[0] = normals[i].x;
            v.normal[1] = normals[i].y;
            v.normal[2] = normals[i].z;
        } else {
            // Without normals the vertex faces straight up.
            v.normal[1] = 1.0f;
        }
        if (uvs.size() == n) {
            v.uv[0] = uvs[i].x;
            v.uv[1] = uvs[i].y;
        }
        if (colors.size() == n) {
            v.color[0] = colors[i].r;
            v.color[1] = colors[i].g;
            v.color[2] = colors[i].b;
            v.color[3] = colors[i].a;
        } else {
            std::memset(v.color, 255, sizeof(v.color));
        }
        std::memcpy(scratch_.data() + i * sizeof(PackedVertex), &v, sizeof(v));
    }

    indices_.clear();
    entry.submeshes.resize(static_cast<size_t>(mesh.SubMeshCount()));
    for (int32_t s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& triangles = mesh.GetTriangles(s);
        // Ranges count indices, not bytes: submeshes of 36 and 12 indices become {0, 36} and {36,
        // 12}.
        entry.submeshes[static_cast<size_t>(s)] = {static_cast<GLsizei>(indices_.size()),
                                                   static_cast<GLsizei>(triangles.size())};
        for (int32_t index : triangles) indices_.push_back(static_cast<uint32_t>(index));
    }

    Fill(GL_ARRAY_BUFFER, entry.vertexBytes, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), streaming);
    Fill(GL_ELEMENT_ARRAY_BUFFER, entry.indexBytes, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
         indices_.data(), streaming);
    glBindVertexArray(0);

    // Recorded after the data is sent, so the next Get compares against what the buffers hold.
    entry.life = mesh.Life();
    entry.version = mesh.Version();
    ++entry.uploads;
    ++uploads_;
}

void MeshCache::Release(const Mesh* mesh) { EraseEntry(entries_, mesh, [](auto& entry) { FreeBuffers(entry); }); }

void MeshCache::CollectDead() { EraseDeadEntries(entries_, [](auto& entry) { FreeBuffers(entry); }); }

void MeshCache::Clear() {
    EraseAllEntries(entries_, [](auto& entry) { FreeBuffers(entry); });
}

}  // namespace Engine::GL

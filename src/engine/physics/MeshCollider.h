#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class Mesh;

// A triangle mesh (static or kinematic bodies only) or, when convex, the convex hull of its vertices.
class MeshCollider final : public Collider {
public:
    void SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles);
    // The mesh's vertices and the triangles of all its submeshes, copied as they are now.
    void SetMesh(const Mesh& mesh);
    const std::vector<Vector3>& Vertices() const;
    const std::vector<int32_t>& Triangles() const;
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    struct MeshData {
        std::vector<Vector3> vertices;
        std::vector<int32_t> triangles;
    };
    detail::ColliderShape BuildShape(const Vector3& scale) const override;

    std::shared_ptr<const MeshData> mesh_ = std::make_shared<MeshData>();
    bool convex_ = false;
};

}  // namespace Engine

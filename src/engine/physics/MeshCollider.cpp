/*
 * Stores a triangle mesh and turns it into a Bullet shape: a convex hull, or a triangle mesh with
 * a bounding volume tree. Setting the mesh or the convex flag goes through ShapeChanged, which has
 * a collider already in the world re-added.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/render/Mesh.h"

namespace Engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles) {
    // A new MeshData replaces the old one, so anything still sharing the old data sees no change.
    auto mesh = std::make_shared<MeshData>();
    mesh->vertices = std::move(vertices);
    mesh->triangles = std::move(triangles);
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetMesh(const Mesh& mesh) {
    std::vector<int32_t> triangles;
    triangles.reserve(static_cast<size_t>(mesh.TriangleIndexCount()));
    for (int32_t sub = 0; sub < mesh.SubMeshCount(); ++sub) {
        const auto& t = mesh.GetTriangles(sub);
        triangles.insert(triangles.end(), t.begin(), t.end());
    }
    SetMesh(mesh.Vertices(), std::move(triangles));
}

const std::vector<Vector3>& MeshCollider::Vertices() const { return mesh_->vertices; }
const std::vector<int32_t>& MeshCollider::Triangles() const { return mesh_->triangles; }

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

detail::ColliderShape MeshCollider::BuildShape(const Vector3& scale) const {
    detail::ColliderShape out;
    const auto& v = mesh_->vertices;
    // Without vertices there is no shape, and v[0] below would be out of bounds.
    if (v.empty()) return out;
    auto scaled = [&](const Vector3& p) { return btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z); };
    btVector3 lo = scaled(v[0]), hi = lo;
    for (auto& p : v) {
        lo.setMin(scaled(p));
        hi.setMax(scaled(p));
    }
    btVector3 extent = hi - lo;
    // This is the volume of the scaled bounding box, not of the mesh. The floor keeps flat meshes
    // above zero: a 2 x 0 x 3 plane gives 2 * 0.001 * 3 = 0.006.
    out.volume = std::max(extent.x(), 1e-3f) * std::max(extent.y(), 1e-3f) * std::max(extent.z(), 1e-3f);
    if (convex_) {
        std::vector<btVector3> points;
        points.reserve(v.size());
        for (auto& p : v) points.push_back(scaled(p));
        out.shape = detail::FittedHull(points);
        return out;
    }
    const auto& tris = mesh_->triangles;
    auto mesh = std::make_shared<btTriangleMesh>();
    int count = 0;
    // Leftover indices that make no full triangle are ignored: 7 indices give 2 triangles.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        int32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
        auto n = static_cast<int32_t>(v.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            Log::Error("MeshCollider: a triangle index is out of the vertex range; the triangle is left out", this);
            continue;
        }
        mesh->addTriangle(scaled(v[a]), scaled(v[b]), scaled(v[c]));
        ++count;
    }
    if (count == 0) return out;
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The Bullet shape holds a bare pointer to the triangle data, so the data must live as long as
    // the shape.
    out.keep = mesh;
    out.concave = true;
    return out;
}

}  // namespace Engine

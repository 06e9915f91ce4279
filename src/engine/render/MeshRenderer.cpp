#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

Mesh* MeshRenderer::GetMesh() const {
    auto* filter = gameObject()->GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

Engine::Bounds MeshRenderer::WorldBounds() const {
    const Matrix4x4 m = transform()->LocalToWorldMatrix();
    const Mesh* mesh = GetMesh();
    if (!mesh) return {m.MultiplyPoint3x4(Vector3::Zero()), Vector3::Zero()};
    const Engine::Bounds& local = mesh->Bounds();
    // The box of the transformed box: centre moved, extents through the absolute matrix.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 extents;
    for (int32_t row = 0; row < 3; ++row) {
        const float v = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
        if (row == 0) extents.x = v;
        if (row == 1) extents.y = v;
        if (row == 2) extents.z = v;
    }
    return {c, extents};
}

}  // namespace Engine

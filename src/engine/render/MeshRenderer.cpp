#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

Mesh* MeshRenderer::GetMesh() const {
    if (!filter_) filter_ = gameObject()->GetComponent<MeshFilter>();
    return filter_ ? filter_->SharedMesh() : nullptr;
}

Engine::Bounds MeshRenderer::WorldBounds() const {
    const Transform* t = transform();
    const Mesh* mesh = GetMesh();
    const uint32_t change = t->ChangeCount();
    const int32_t meshId = mesh ? mesh->GetInstanceID() : 0;
    if (boundsValid_ && change == boundsTransformChange_ && meshId == boundsMesh_ &&
        (!mesh || mesh->Version() == boundsMeshVersion_))
        return bounds_;
    // Read after the count: reading the matrix brings the world values up to date, so the next change moves
    // the count again.
    const Matrix4x4 m = t->LocalToWorldMatrix();
    boundsValid_ = true;
    boundsTransformChange_ = change;
    boundsMesh_ = meshId;
    boundsMeshVersion_ = mesh ? mesh->Version() : 0;
    if (!mesh) {
        bounds_ = {m.MultiplyPoint3x4(Vector3::Zero()), Vector3::Zero()};
        return bounds_;
    }
    bounds_ = GeometryUtility::TransformBounds(m, mesh->Bounds());
    return bounds_;
}

}  // namespace Engine

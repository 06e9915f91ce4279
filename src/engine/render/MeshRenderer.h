#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Mesh;
class MeshFilter;

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
public:
    // Null without a MeshFilter or a mesh.
    Mesh* GetMesh() const override;
    // The mesh's bounds moved into world space; empty at the object's position without a mesh.
    Engine::Bounds WorldBounds() const override;

private:
    // The pipeline asks every frame: the filter and the bounds are kept until the filter goes, the
    // transform moves or the mesh changes.
    mutable Ref<MeshFilter> filter_;
    mutable bool boundsValid_ = false;
    mutable uint32_t boundsTransformChange_ = 0;
    mutable int32_t boundsMesh_ = 0;  // instance id: an address may be reused by a later mesh
    mutable uint32_t boundsMeshVersion_ = 0;
    mutable Engine::Bounds bounds_;
};

}  // namespace Engine

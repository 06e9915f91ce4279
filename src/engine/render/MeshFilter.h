#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {

// The mesh a MeshRenderer on the same object draws. Meshes are shared between objects.
class MeshFilter : public Component {
public:
    Mesh* SharedMesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& SharedMeshPtr() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace Engine

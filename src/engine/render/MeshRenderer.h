#pragma once
#include "engine/render/Renderer.h"

namespace Engine {

class Mesh;

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
public:
    // Null without a MeshFilter or a mesh.
    Mesh* GetMesh() const override;
    // The mesh's bounds moved into world space; empty at the object's position without a mesh.
    Engine::Bounds WorldBounds() const override;
};

}  // namespace Engine

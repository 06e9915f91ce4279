/*
 * Gives a mesh of two submeshes to a mesh collider, then checks the merged counts and casts a ray
 * at each half.
 */
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "support/EngineFixture.h"

namespace {

using Engine::Vector3;

class MeshColliderTest : public TestSupport::EngineTest {};

TEST_F(MeshColliderTest, TakesEverySubmeshOfARenderMesh) {
    // Two floor squares side by side, one per submesh.
    Engine::Mesh mesh;
    // Vertices 2 and 3 lie on the shared edge x = 1 and serve both squares, hence six vertices and
    // not eight.
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}});
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh.SetTriangles({3, 2, 5, 3, 5, 4}, 1);
    auto* collider = Engine::GameObject::Create("floor")->AddComponent<Engine::MeshCollider>();
    collider->SetMesh(mesh);
    EXPECT_EQ(collider->Vertices().size(), 6u);
    // Two submeshes of two triangles with three indices each make 12; a collider that took only
    // submesh 0 would have 6, and the ray at x = 1.5 would miss.
    ASSERT_EQ(collider->Triangles().size(), 12u);
    Runner().RunFrames(1);
    for (float x : {0.5f, 1.5f}) {
        Engine::RaycastHit hit;
        EXPECT_TRUE(Engine::Physics::Raycast({x, 1, 0.5f}, Vector3::Down(), hit, 5.0f)) << x;
    }
}

}  // namespace

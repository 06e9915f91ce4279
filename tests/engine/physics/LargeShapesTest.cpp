/*
 * Drops short rays in a grid onto wide box colliders and counts those whose distance or normal is
 * off, so a failure reports one total per box size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/RaycastHit.h"

namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::Physics;
using Engine::RaycastHit;
using Engine::Vector3;

class LargeShapesTest : public TestSupport::PhysicsTest {};

// Rays straight down onto ground boxes of 100 and 400 m meet the top face exactly wherever they come down.
TEST_F(LargeShapesTest, RaysMeetAWideGroundBoxAtItsFace) {
    for (float size : {100.0f, 400.0f}) {
        auto* ground = GameObject::Create("ground");
        // With a height of 1, the centre at y = -0.5 puts the top face at y = 0, so a ray from
        // height h has to report distance h.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({size, 1, size});
        int misses = 0;
        // The grid stays 0.05 * size inside the edges, so a ray that finds nothing is a miss; for
        // 100 m, x runs from -45 in steps of about 4.35.
        for (float x = -0.45f * size; x <= 0.45f * size; x += size / 23.0f)
            for (float z = -0.45f * size; z <= 0.45f * size; z += size / 19.0f)
                for (float h : {0.3f, 1.0f, 2.0f}) {
                    RaycastHit hit;
                    bool met = Physics::Raycast(Vector3(x, h, z), Vector3(0, -1, 0), hit, 10.0f) &&
                               std::abs(hit.distance - h) < 1e-3f && std::abs(hit.normal.y - 1.0f) < 1e-3f;
                    if (!met) ++misses;
                }
        EXPECT_EQ(misses, 0) << size << " m box";
        GameObject::DestroyImmediate(ground);
    }
}

}  // namespace

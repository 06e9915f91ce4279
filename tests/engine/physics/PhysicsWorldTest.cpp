/*
 * Checks the layer between the engine's components and the Bullet world: which collider and body a
 * native hit maps back to, when step hooks run, and how shapes and bodies are placed in the world.
 * Scenes are built from components, but some checks go to the Bullet world directly, so transforms
 * have to be synced first if no step has run. Where a test resets the application, the world and
 * the objects made before are gone and the scene is built again.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using Engine::BoxCollider;
using Engine::Collider;
using Engine::GameObject;
using Engine::Physics;
using Engine::PhysicsWorld;
using Engine::Rigidbody;
using Engine::Vector3;

namespace {

class PhysicsWorldTest : public TestSupport::PhysicsTest {};

// Nearest hit with the collider it names.
struct RayHit : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    Collider* collider = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The base class keeps the nearest hit and returns its fraction, which shortens the ray
        // for the results that follow. The last collider stored is therefore the nearest one.
        btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        // For a compound shape Bullet reports the child's index in m_triangleIndex. Shapes without
        // parts give no shape info, and -1 stands for that.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        collider = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        return f;
    }
};

TEST_F(PhysicsWorldTest, RayHitsNameTheChildColliderOfABody) {
    auto* go = GameObject::Create("body");
    auto* rb = go->AddComponent<Rigidbody>();
    go->AddComponent<BoxCollider>();
    auto* wheel = GameObject::Create("wheel");
    wheel->transform()->SetParent(go->transform());
    wheel->transform()->SetLocalPosition({0, 0, 2});
    auto* sphere = wheel->AddComponent<Engine::SphereCollider>();
    auto* ground = Ground()->GetComponent<BoxCollider>();
    // No step runs here, so the poses set above must be pushed to Bullet before the raw ray test
    // reads them.
    Physics::SyncTransforms();

    struct Case {
        Vector3 from;
        Collider* expected;
    };
    // The rays run from y = 5 down to y = -5. The one at z = 2 meets the sphere, the one at the
    // origin the box, and the one at x = 5 passes the body and reaches the ground.
    for (Case c : {Case{{0, 5, 2}, sphere}, Case{{0, 5, 0}, go->GetComponent<BoxCollider>()}, Case{{5, 5, 0}, ground}}) {
        btVector3 from = PhysicsWorld::ToBullet(c.from), to = from - btVector3(0, 10, 0);
        RayHit hit(from, to);
        PhysicsWorld::World()->rayTest(from, to, hit);
        ASSERT_TRUE(hit.hasHit());
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_EQ(PhysicsWorld::RigidbodyOf(hit.m_collisionObject), c.expected->AttachedRigidbody());
    }
    // The wheel has no Rigidbody of its own, so its sphere is part of the parent's native body.
    EXPECT_EQ(PhysicsWorld::NativeObject(sphere), PhysicsWorld::NativeBody(rb));
    EXPECT_EQ(PhysicsWorld::LayerOf(sphere), 0);
}

TEST_F(PhysicsWorldTest, StepHooksRunBeforeAndAfterTheWorldStepUntilRemoved) {
    Physics::SetGravity(Vector3::Zero());
    auto* rb = Box({0, 0, 0});
    std::vector<float> seen;  // the body's x velocity at each hook
    int before = PhysicsWorld::AddStepHook(Engine::PhysicsStepStage::BeforeStep, [&](float dt) {
        EXPECT_EQ(dt, kDt);
        seen.push_back(rb->Velocity().x);
        // 50 N on 1 kg for 0.02 s adds 1 m/s.
        rb->AddForce({50, 0, 0});  // acts in this step
    });
    int after = PhysicsWorld::AddStepHook(Engine::PhysicsStepStage::AfterStep,
                                          [&](float) { seen.push_back(rb->Velocity().x); });
    Steps(2);
    ASSERT_EQ(seen.size(), 4u);
    // The order is before, after, before, after: 0, then 1 once the first force has acted, still 1
    // at the start of the second step, then 2.
    EXPECT_NEAR(seen[0], 0.0f, 1e-6f);
    EXPECT_NEAR(seen[1], 1.0f, 1e-5f);
    EXPECT_NEAR(seen[2], 1.0f, 1e-5f);
    EXPECT_NEAR(seen[3], 2.0f, 1e-5f);
    PhysicsWorld::RemoveStepHook(before);
    PhysicsWorld::RemoveStepHook(after);
    Steps(1);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(PhysicsWorldTest, ReenabledBodyStartsFromWhereItsNodeWasPut) {
    auto* rb = Box({0, 5, 0});
    auto* child = GameObject::Create("part");
    child->transform()->SetParent(rb->transform());
    // Two equal boxes at z = 0 and z = 1 put the centre of mass at 0.5, so the node and the centre
    // of mass differ and a mix-up of the two would show.
    child->transform()->SetLocalPosition({0, 0, 1});
    child->AddComponent<BoxCollider>();
    Steps(10);
    // The node moves while the body is out of the world, so enabling it must take the node's new
    // pose, not the one it had fallen to.
    rb->SetEnabled(false);
    rb->transform()->SetPosition({10, 20, 0});
    rb->SetEnabled(true);
    EXPECT_NEAR(rb->CenterOfMass().z, 0.5f, 1e-4f);
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 10.0f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 10.0f, 1e-4f);
    EXPECT_GT(rb->Position().y, 19.9f);
}

TEST_F(PhysicsWorldTest, AStepHookIdOfAnEarlierWorldRemovesNothingLater) {
    int old = PhysicsWorld::AddStepHook(Engine::PhysicsStepStage::BeforeStep, [](float) {});
    Engine::Application::ResetForTests();  // the world is made anew at its next use
    int calls = 0;
    int current = PhysicsWorld::AddStepHook(Engine::PhysicsStepStage::BeforeStep, [&](float) { ++calls; });
    // If ids started over with the new world, removing the old id would take away the current
    // hook.
    EXPECT_NE(old, current);
    PhysicsWorld::RemoveStepHook(old);
    Steps(1);
    EXPECT_EQ(calls, 1);
    PhysicsWorld::RemoveStepHook(current);
    Steps(1);
    EXPECT_EQ(calls, 1);
}

// Collision margins keep a shape's size: a thin box is as thin as it says, a convex hull no larger than its mesh.
TEST_F(PhysicsWorldTest, ALyingCapsuleRestsOnTheSurfaceOfAThinBoxAndOfAConvexHull) {
    enum class Floor { ThinBox, Hull };
    for (Floor floor : {Floor::ThinBox, Floor::Hull}) {
        SCOPED_TRACE(floor == Floor::Hull ? "hull" : "thin box");
        Engine::Application::ResetForTests();
        auto* go = GameObject::Create("floor");
        if (floor == Floor::ThinBox) {
            // The box is 0.02 thick, so its top lies at y = 0 like that of the hull.
            go->transform()->SetPosition({0, -0.01f, 0});
            go->AddComponent<BoxCollider>()->SetSize({4, 0.02f, 4});
        } else {
            go->transform()->SetPosition({0, -1, 0});  // a 4 x 2 x 4 block, its top at y = 0
            std::vector<Vector3> corners;
            for (float x : {-2.0f, 2.0f})
                for (float y : {-1.0f, 1.0f})
                    for (float z : {-2.0f, 2.0f}) corners.emplace_back(x, y, z);
            auto* mesh = go->AddComponent<Engine::MeshCollider>();
            // The hull needs only the corner points, so the index list stays empty.
            mesh->SetMesh(corners, {});
            mesh->SetConvex(true);
        }
        auto* log = GameObject::Create("log");
        log->transform()->SetPosition({0, 0.6f, 0});
        auto* capsule = log->AddComponent<Engine::CapsuleCollider>();
        // Direction 0 lays the long axis flat. The capsule then rests at its radius, 0.5, while a
        // standing one would rest at half its height, 1.0.
        capsule->SetDirection(0);
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        auto* rb = log->AddComponent<Rigidbody>();
        Steps(60);
        EXPECT_NEAR(rb->Position().y, 0.5f, 0.01f);
    }
}

}  // namespace

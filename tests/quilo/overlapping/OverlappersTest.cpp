/*
 * Checks the sphere and capsule overlap queries against unit boxes placed at known distances. Each
 * overlapper has its automatic updates switched off, so a query runs only when a test calls
 * Overlap, and the results stay in the component's buffer until they are read. Names of the found
 * objects are compared as sets, because the order of overlap results is not part of the contract.
 */
#include "quilo/overlapping/Overlappers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Assert.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "quilo/raycasting/QueryProbes.h"

namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
using QueryProbes::Make;
using Quilo::Overlapping::CapsuleOverlapper;
using Quilo::Overlapping::Overlapper;
using Quilo::Overlapping::SphereOverlapper;

class OverlappersTest : public TestSupport::PhysicsTest {
protected:
    void Box(const std::string& name, const Vector3& position) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::BoxCollider>();
    }
    static std::set<std::string> Found(const Overlapper& o) {
        std::set<std::string> out;
        for (int32_t i = 0; i < o.overlapCount(); ++i) out.insert(o.GetCollider(i)->gameObject()->Name());
        return out;
    }
    // The radius of 0.5 is the value before scaling. The buffer size is a parameter because one
    // test needs empty slots and another no buffer at all.
    SphereOverlapper* Sphere(const Vector3& scale, int32_t maxHits = 4) {
        return Make<SphereOverlapper>("Sphere", [&](SphereOverlapper& o) {
            o.transform()->SetLocalScale(scale);
            o.m_settings.radius = 0.5f;
            o.m_settings.maxHits = maxHits;
            o.m_settings.layerMask = Engine::Physics::kAllLayers;
            o.m_updateType = Quilo::Shared::UpdateType::None;
        });
    }
};

// The radius is 0.5 times the largest of the three scale components, compared with their signs.
// For (-4, 1, 1) that is 1, which keeps the radius at 0.5; using magnitudes would give 2 and also
// reach the box at 1.3.
TEST_F(OverlappersTest, SphereRadiusTakesTheLargestSignedScale) {
    Box("at 1.3", {1.8f, 0, 0});  // near face 1.3 from the centre
    Box("at 0.4", {0, 0.9f, 0});  // near face 0.4
    struct Case {
        Vector3 scale;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {{1, 3, 2}, {"at 1.3", "at 0.4"}},  // radius 1.5
        {{1, 2, 2}, {"at 0.4"}},            // radius 1
        {{-4, 1, 1}, {"at 0.4"}},           // radius 0.5: -4 is not the largest
    };
    for (const Case& c : cases) {
        auto* o = Sphere(c.scale);
        o->Overlap();
        EXPECT_EQ(Found(*o), c.expected) << c.scale.x;
        Engine::Object::DestroyImmediate(o->gameObject());
    }
}

// GetCollider is bounded by the number of hits and answers null outside it. GetColliderUnsafe is
// bounded by the buffer only: with three slots and one hit, index 2 is an unused slot and reads
// null, while index 3 fails the assertion.
TEST_F(OverlappersTest, ColliderAccessorsStayInsideTheBuffer) {
    Box("one", {0, 0, 0});
    auto* o = Sphere(Vector3::One(), 3);
    o->Overlap();
    ASSERT_EQ(o->overlapCount(), 1);
    EXPECT_NE(o->GetCollider(0), nullptr);
    EXPECT_EQ(o->GetCollider(1), nullptr);
    EXPECT_EQ(o->GetCollider(-1), nullptr);
    EXPECT_EQ(o->GetColliderUnsafe(2), nullptr);
#if ENGINE_ASSERTS_ENABLED
    // The threadsafe style runs the death test in a freshly started process instead of a bare
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)o->GetColliderUnsafe(3), "the index lies in the buffer");
#endif
    // The box still surrounds the sphere's centre, so zero hits here come from the missing buffer
    // alone.
    auto* none = Sphere(Vector3::One(), 0);
    none->Overlap();
    EXPECT_EQ(none->overlapCount(), 0);
}

// The capsule is placed by its settings and ignores the object's transform. Moving the object to z
// = 2 would otherwise lose "end" and find "side".
TEST_F(OverlappersTest, CapsuleStaysWhereItsSettingsPutIt) {
    Box("end", {2.5f, 0, 0});   // near face 2.0, inside the capsule's end sphere
    Box("side", {0, 0, 2});     // outside
    auto* o = Make<CapsuleOverlapper>("Capsule", [](CapsuleOverlapper& c) {
        c.m_settings.rotation = Quaternion::Euler(0, 90, 0);  // axis along +x
        c.m_settings.length = 4.0f;
        c.m_settings.radius = 0.2f;
        c.m_settings.maxHits = 4;
        c.m_settings.layerMask = Engine::Physics::kAllLayers;
        c.m_updateType = Quilo::Shared::UpdateType::None;
    });
    o->Overlap();
    EXPECT_EQ(Found(*o), (std::set<std::string>{"end"}));
    o->transform()->SetPosition({0, 0, 2});
    o->Overlap();
    EXPECT_EQ(Found(*o), (std::set<std::string>{"end"}));
    // A capsule of length 0 is just a sphere of radius 0.2 at its start point, which now lies
    // inside "side". The changed settings take effect with the next Overlap call.
    o->SetOverlapLength(0.0f);
    o->m_settings.from = {0, 0, 2};
    o->Overlap();
    EXPECT_EQ(Found(*o), (std::set<std::string>{"side"}));
}

}  // namespace

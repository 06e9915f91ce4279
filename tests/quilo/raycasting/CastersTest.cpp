/*
 * Checks the ray, sphere and box casters against unit boxes in a physics scene. Each caster is
 * configured with automatic updates off, then cast by hand and read through its hits. The tests
 * fix how far the object's transform influences a cast: the ray direction follows rotation and
 * scale, the distance does not, and the box sweep ignores the rotation.
 */
#include "quilo/raycasting/Casters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/PhysicsTestSupport.h"
#include "quilo/raycasting/QueryProbes.h"

namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
using QueryProbes::Make;
using Quilo::Raycasting::BoxCaster;
using Quilo::Raycasting::Caster;
using Quilo::Raycasting::Raycaster;
using Quilo::Raycasting::SphereCaster;

class CastersTest : public TestSupport::PhysicsTest {
protected:
    void Box(const std::string& name, const Vector3& position) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::BoxCollider>();
    }
    // Rotation and scale are set before the test's own setup function, which then fills in the
    // settings of the particular caster type.
    template <class T>
    T* Place(const std::string& name, const Quaternion& rotation, const Vector3& scale, std::function<void(T&)> setup) {
        return Make<T>(name, [&](T& c) {
            c.transform()->SetRotation(rotation);
            c.transform()->SetLocalScale(scale);
            c.m_updateType = Quilo::Shared::UpdateType::None;
            setup(c);
        });
    }
    // Collects names as a set, so tests that use it do not depend on the order of hits.
    static std::set<std::string> Hits(const Caster& caster) {
        std::set<std::string> out;
        for (int32_t i = 0; i < caster.hitCount(); ++i) out.insert(caster.GetHit(i).collider->gameObject()->Name());
        return out;
    }
};

// The direction (0, 0, 5) is normalised, turned by 90 degrees to +x and scaled by 2, which gives
// (2, 0, 0). The distance stays 6: the near box's face at 2.5 is hit, while the far one at 8.5 is
// out of reach. A scaled distance of 12 would have found both.
TEST_F(CastersTest, RaycasterTurnsWithItsObjectButKeepsItsDistance) {
    Box("near", {3, 0, 0});
    Box("far", {9, 0, 0});
    auto* caster = Place<Raycaster>("Ray", Quaternion::Euler(0, 90, 0), {2, 2, 2}, [](Raycaster& c) {
        c.m_settings.direction = {0, 0, 5};
        c.m_settings.distance = 6.0f;
        c.m_settings.maxHits = 4;
        c.m_settings.layerMask = Engine::Physics::kAllLayers;
    });
    caster->Cast();
    EXPECT_EQ(Hits(*caster), (std::set<std::string>{"near"}));
    // The hit distance is in world units, not in multiples of the direction vector, whose length
    // is 2.
    EXPECT_NEAR(caster->GetHit(0).distance, 2.5f, 1e-3f);
    EXPECT_EQ(caster->castDirectionWorldSpace(), Vector3(2, 0, 0));  // scaled, not normalised again
    EXPECT_EQ(caster->castDirection(), Vector3(0, 0, 5));
    // A vector this short normalises to zero. The cast then has no direction and finds nothing,
    // although the box is still in place.
    caster->SetCastDirection({0, 0, 1e-6f});
    caster->Cast();
    EXPECT_EQ(caster->castDirectionWorldSpace(), Vector3::Zero());
    EXPECT_EQ(caster->hitCount(), 0);
}

// The buffer size is left at its default, which provides no slots. The box lies within reach on
// the ray, so the zero comes from that alone.
TEST_F(CastersTest, NoHitBufferFindsNothing) {
    Box("near", {3, 0, 0});
    auto* caster = Place<Raycaster>("Ray", Quaternion::Identity(), Vector3::One(), [](Raycaster& c) {
        c.m_settings.direction = {1, 0, 0};
        c.m_settings.distance = 6.0f;
        c.m_settings.layerMask = Engine::Physics::kAllLayers;
    });
    caster->Cast();
    EXPECT_EQ(caster->hitCount(), 0);
}

// The radius is never set before the first cast, so the contact offset takes its place. The sphere
// starts inside one box, which is reported at distance 0, and meets the other one contact offset
// before its face at 2.5. Sorting makes the indices predictable.
TEST_F(CastersTest, SphereCasterRadiusIsAtLeastTheContactOffset) {
    Box("start", {0, 0, 0});
    Box("ahead", {3, 0, 0});
    auto* caster = Place<SphereCaster>("Sphere", Quaternion::Identity(), Vector3::One(), [](SphereCaster& c) {
        c.m_settings.direction = {1, 0, 0};
        c.m_settings.distance = 6.0f;
        c.m_settings.maxHits = 4;
        c.m_settings.layerMask = Engine::Physics::kAllLayers;
        c.m_sortByDistance = true;
    });
    caster->Cast();  // radius 0: the contact offset
    ASSERT_EQ(caster->hitCount(), 2);
    EXPECT_EQ(caster->GetHit(0).collider->gameObject()->Name(), "start");
    EXPECT_EQ(caster->GetHit(0).distance, 0.0f);
    EXPECT_NEAR(caster->GetHit(1).distance, 2.5f - Engine::Physics::kDefaultContactOffset, 0.01f);
    // The setter applies the same lower limit and stores the offset, not the 0; a larger value
    // such as 0.5 is kept as given.
    caster->SetCastRadius(0.0f);
    EXPECT_EQ(caster->castRadius(), Engine::Physics::kDefaultContactOffset);
    caster->SetCastRadius(0.5f);
    EXPECT_EQ(caster->castRadius(), 0.5f);
}

// The object is turned by 90 degrees about x, which would swap the y and z extents if the box
// followed it. "beside" starts at y = 2.8 and would then be missed, while "further" starts at z =
// 2.3 and would be hit. The expected set is the opposite.
TEST_F(CastersTest, BoxCasterSweepsAWorldAlignedBox) {
    Box("beside", {5, 3.3f, 0});    // inside a y half extent of 3, outside 2
    Box("behind", {5, 0, 2.3f});    // inside a z half extent of 2
    Box("further", {5, 0, 2.8f});   // outside a z half extent of 2, inside 3
    auto* caster = Place<BoxCaster>("Box", Quaternion::Euler(90, 0, 0), Vector3::One(), [](BoxCaster& c) {
        c.m_settings.direction = {1, 0, 0};
        c.m_settings.extents = {1, 3};
        c.m_settings.distance = 10.0f;
        c.m_settings.maxHits = 4;
        c.m_settings.layerMask = Engine::Physics::kAllLayers;
    });
    caster->Cast();
    EXPECT_EQ(Hits(*caster), (std::set<std::string>{"beside", "behind"}));
    // The boxes' faces are at x = 4.5 and the swept box reaches 1 ahead of its centre, so contact
    // comes after 3.5.
    for (int32_t i = 0; i < caster->hitCount(); ++i) EXPECT_NEAR(caster->GetHit(i).distance, 3.5f, 0.05f);
}

}  // namespace

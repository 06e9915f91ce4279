/*
 * Places unit boxes on static, dynamic and kinematic owners and checks what oriented box queries
 * report about them. One test runs a table of poses through three queries that must agree: an
 * overlap, a yes/no check and a box cast of length 0. The other lays four colliders along z and
 * narrows the result by layer mask, trigger mode and buffer size. Neither test steps the
 * simulation itself, so the queries have to see colliders right after they are created.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/SphereCollider.h"

using Engine::BoxCollider;
using Engine::Collider;
using Engine::GameObject;
using Engine::Object;
using Engine::Physics;
using Engine::Quaternion;
using Engine::RaycastHit;
using Engine::Ref;
using Engine::Rigidbody;
using Engine::Vector3;

namespace {

enum class Owner { Static, Dynamic, Kinematic };

const char* OwnerName(Owner o) {
    switch (o) {
        case Owner::Static: return "static";
        case Owner::Dynamic: return "dynamic";
        case Owner::Kinematic: return "kinematic";
    }
    return "?";
}

class OverlapBoxTest : public TestSupport::PhysicsTest {
protected:
    // A unit box collider at a pose, on its own or on a rigidbody of the given kind.
    GameObject* Target(Owner owner, const Vector3& position, const Quaternion& rotation = Quaternion::Identity()) {
        auto* go = GameObject::Create("target");
        go->transform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<BoxCollider>();
        // A static target gets no rigidbody at all; the other two kinds both get one and differ
        // only in the kinematic flag.
        if (owner != Owner::Static) go->AddComponent<Rigidbody>()->SetIsKinematic(owner == Owner::Kinematic);
        return go;
    }
    // Returns names as a set, so order does not matter and colliders on objects of the same name
    // merge into one entry. A test that must notice duplicates has to check the returned count
    // instead.
    static std::set<std::string> Found(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation) {
        std::array<Ref<Collider>, 4> found;
        int32_t n = Physics::OverlapBoxNonAlloc(center, halfExtents, found, rotation);
        std::set<std::string> names;
        // Only the first n entries were filled by the query; the refs after them are still unset
        // and must not be dereferenced.
        for (int32_t i = 0; i < n; ++i) names.insert(found[static_cast<size_t>(i)]->gameObject()->Name());
        return names;
    }
    // Every box query at the place: the overlap, the check and the sweep of distance 0.
    static void ExpectBoxQueries(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                 bool hit) {
        const std::set<std::string> expected = hit ? std::set<std::string>{"target"} : std::set<std::string>{};
        EXPECT_EQ(Found(center, halfExtents, rotation), expected);
        EXPECT_EQ(Physics::CheckBox(center, halfExtents, rotation), hit);
        std::array<RaycastHit, 4> hits;
        // With distance 0 the forward direction moves nothing, so a hit can only come from the
        // overlap at the start. A single target must therefore count exactly once.
        EXPECT_EQ(Physics::BoxCastNonAlloc(center, halfExtents, Vector3::Forward(), hits, rotation, 0.0f), hit ? 1 : 0);
    }
};

TEST_F(OverlapBoxTest, FindsBoxCollidersWhateverCarriesThem) {
    // A unit box at the origin; a query box of half extents 0.5 centred at x = 1.1 leaves a gap of 0.1, turned 45
    // degrees about y it reaches 0.707 towards it.
    const Quaternion turned = Quaternion::Euler(0, 45, 0);
    const Vector3 cube(0.5f, 0.5f, 0.5f);
    struct Case {
        const char* name;
        Quaternion target;
        Vector3 center;
        Vector3 halfExtents;
        Quaternion query;
        bool hit;
    };
    // The reaches along x decide each row: 0.5 + 0.5 = 1.0 overlaps at 0.9 but not at 1.1, one
    // turned box gives 0.707 + 0.5 = 1.207 and meets at 1.1, and two turned ones give 1.414, short
    // of 1.6.
    const Case cases[] = {
        {"inside", Quaternion::Identity(), {0, 0, 0}, cube, Quaternion::Identity(), true},
        {"face to face, overlapping", Quaternion::Identity(), {0.9f, 0, 0}, cube, Quaternion::Identity(), true},
        {"apart", Quaternion::Identity(), {1.1f, 0, 0}, cube, Quaternion::Identity(), false},
        {"query turned into it", Quaternion::Identity(), {1.1f, 0, 0}, cube, turned, true},
        {"target turned into it", turned, {1.1f, 0, 0}, cube, Quaternion::Identity(), true},
        {"both turned, apart", turned, {1.6f, 0, 0}, cube, turned, false},
        {"thin query across it", Quaternion::Identity(), {0, 0, 0.45f}, {0.3f, 0.3f, 0.01f}, Quaternion::Identity(),
         true},
    };
    for (Owner owner : {Owner::Static, Owner::Dynamic, Owner::Kinematic}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(OwnerName(owner)) + ": " + c.name);
            GameObject* target = Target(owner, Vector3::Zero(), c.target);
            ExpectBoxQueries(c.center, c.halfExtents, c.query, c.hit);
            // The target has to go before the next row, since a box left at the origin would
            // answer that row's queries too.
            Object::DestroyImmediate(target);
        }
    }
}

TEST_F(OverlapBoxTest, FindsEachColliderOfABodyOnceAndHonoursTheFilters) {
    auto* body = Target(Owner::Dynamic, {0, 0, 0});
    auto* child = GameObject::Create("wheel");
    child->transform()->SetParent(body->transform());
    // Along z the boxes now span -0.5 to 0.5 for the body and 1 to 2 for the wheel; the sensor is
    // centred at 3 and the static box spans -3.5 to -2.5. The long query reaches from -4 to 4.
    child->transform()->SetLocalPosition({0, 0, 1.5f});
    child->AddComponent<BoxCollider>();
    auto* sensor = GameObject::Create("sensor");
    sensor->transform()->SetPosition({0, 0, 3});
    sensor->AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);
    auto* other = Target(Owner::Static, {0, 0, -3});
    other->SetLayer(5);

    // A long box along z through all of them.
    const Vector3 half(0.2f, 0.2f, 4.0f);
    // Four colliders are met but three names remain, because the body and the static box are both
    // called "target".
    EXPECT_EQ(Found({0, 0, 0}, half, Quaternion::Identity()),
              (std::set<std::string>{"target", "wheel", "sensor"}));  // default layer mask: every layer
    std::array<Ref<Collider>, 8> found;
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, found, Quaternion::Identity(), 1 << 5), 1);
    EXPECT_EQ(found[0]->gameObject(), other);
    // The body, the wheel and the static box remain once the trigger is ignored. This count also
    // shows that a body's colliders come once each, which a set of names could not.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, found, Quaternion::Identity(), Physics::kAllLayers,
                                          Engine::QueryTriggerInteraction::Ignore),
              3);
    // The tiny box spans z = 2.9 to 3.1, past the wheel's end at 2, so the ignored sensor is the
    // only collider there.
    EXPECT_FALSE(Physics::CheckBox({0, 0, 3}, {0.1f, 0.1f, 0.1f}, Quaternion::Identity(), Physics::kAllLayers,
                                   Engine::QueryTriggerInteraction::Ignore));
    // Negative extents count as their size; a buffer of one takes one.
    EXPECT_TRUE(Physics::CheckBox({0, 0, 0}, {-0.1f, -0.1f, -0.1f}));
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, std::span(found).first(1)), 1);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, std::span<Ref<Collider>>()), 0);
}

}  // namespace

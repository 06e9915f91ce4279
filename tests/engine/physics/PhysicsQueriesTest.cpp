/*
 * Checks rays, sphere casts, box casts and overlaps against small scenes whose distances can be
 * worked out by hand. Helpers build static boxes and turn results into names, either in buffer
 * order or as a set. The non-alloc queries fill a buffer owned by the caller and return a count,
 * so the results are that many leading entries; tests that compare positions in the buffer sort it
 * by distance first. Scenes are queried without stepping the simulation, except in the test of
 * moved colliders, which steps before and after the move.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"

using Engine::BoxCollider;
using Engine::Collider;
using Engine::GameObject;
using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::RaycastHit;
using Engine::Ref;
using Engine::Vector3;

namespace {

class PhysicsQueriesTest : public TestSupport::PhysicsTest {
protected:
    // A static unit box (or of the given size) centred at a place.
    BoxCollider* StaticBox(const std::string& name, const Vector3& position, const Vector3& size = Vector3::One(),
                           int layer = 0, bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    // Three unit boxes along +x, their near faces at x = 2.5, 5.5 and 8.5.
    void Row() {
        StaticBox("a", {3, 0, 0});
        StaticBox("b", {6, 0, 0});
        StaticBox("c", {9, 0, 0});
    }
    static std::vector<std::string> Names(std::span<const RaycastHit> hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider ? h.collider->gameObject()->Name() : "<none>");
        return out;
    }
    // Drops order and duplicates, for overlaps, whose results carry no distance to sort by.
    static std::set<std::string> NameSet(std::span<const Ref<Collider>> colliders) {
        std::set<std::string> out;
        for (const auto& c : colliders) out.insert(c ? c->gameObject()->Name() : "<none>");
        return out;
    }
};

TEST_F(PhysicsQueriesTest, SphereCastStartingInsideABoxReportsItAtDistanceZero) {
    StaticBox("inside", {0, 0, 0}, {2, 2, 2});
    StaticBox("ahead", {5, 0, 0});
    std::array<RaycastHit, 4> hits;
    // The direction has length 2, yet the distances below are in world units: the cast has to
    // normalise it, or the box ahead would not come out at 4.3.
    int32_t n = Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, {2, 0, 0}, hits, 10.0f);
    // Asserted, not just expected, because the lines below read two entries.
    ASSERT_EQ(n, 2);
    Engine::SortByDistance(std::span(hits).first(2));
    EXPECT_EQ(Names(std::span(hits).first(2)), (std::vector<std::string>{"inside", "ahead"}));
    // A cast that starts in a collider has no real contact to report, so the hit takes fixed
    // values: distance 0, a zero point and a normal opposite to the cast direction.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector3::Zero());
    EXPECT_EQ(hits[0].normal, Vector3(-1, 0, 0));
    // The near face is at 5 - 0.5 = 4.5 and the sphere's centre stops one radius short of it, at
    // 4.5 - 0.2 = 4.3. The distance measures the centre's travel, while the point lies on the
    // face.
    EXPECT_NEAR(hits[1].distance, 4.3f, 0.02f);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 0.02f);
    EXPECT_EQ(hits[1].normal, Vector3(-1, 0, 0));

    RaycastHit nearest;
    // The single-hit form must prefer the overlap at distance 0 to the box ahead.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, nearest, 10.0f));
    EXPECT_EQ(nearest.collider->gameObject()->Name(), "inside");
    EXPECT_EQ(nearest.distance, 0.0f);
    // Without a direction only the overlap at the start is found.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, Vector3::Zero(), hits, 10.0f), 1);
    EXPECT_EQ(hits[0].collider->gameObject()->Name(), "inside");
}

TEST_F(PhysicsQueriesTest, RayReportsEveryHitAndSortsByDistance) {
    Row();
    std::array<RaycastHit, 8> hits;
    int32_t n = Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, hits, 20.0f);
    ASSERT_EQ(n, 3);
    Engine::SortByDistance(std::span(hits).first(3));
    EXPECT_EQ(Names(std::span(hits).first(3)), (std::vector<std::string>{"a", "b", "c"}));
    const float expected[] = {2.5f, 5.5f, 8.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(hits[i].distance, expected[i], 1e-3f) << i;
        EXPECT_EQ(hits[i].point, Vector3(expected[i], 0, 0)) << i;
        EXPECT_EQ(hits[i].normal, Vector3(-1, 0, 0)) << i;
        // Without a rigidbody the hit refers to the collider's own transform and leaves the
        // rigidbody ref unset.
        EXPECT_EQ(hits[i].transform.Get(), hits[i].collider->transform()) << i;
        EXPECT_FALSE(hits[i].rigidbody.IsSet()) << i;
    }
    // A length of 6 still reaches b's near face at 5.5 but not c's at 8.5.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, hits, 6.0f), 2);  // c lies beyond
    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, nearest, 20.0f));
    EXPECT_EQ(nearest.collider->gameObject()->Name(), "a");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, nearest, 20.0f));
    // A ray without a direction finds nothing, unlike a sphere cast, which still reports what its
    // start overlaps.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Zero(), nearest, 20.0f));
}

TEST_F(PhysicsQueriesTest, LayerMasksAndTriggerModesChooseTheHits) {
    StaticBox("solid", {3, 0, 0});
    StaticBox("trigger", {6, 0, 0}, Vector3::One(), 0, true);
    StaticBox("layer8", {9, 0, 0}, Vector3::One(), 8);
    StaticBox("ignored", {12, 0, 0}, Vector3::One(), 2);  // "Ignore Raycast"
    // The global flag counts only in rows with UseGlobal. The Ignore and Collide rows on the
    // default layers set it to the opposite, to show that an explicit mode wins.
    struct Case {
        int32_t mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        std::set<std::string> expected;
    };
    // The default raycast mask leaves out layer 2, so "ignored" appears only with kAllLayers. The
    // mask 1 << 8 admits layer 8 alone, and a mask of 0 admits nothing even when triggers collide.
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, {"solid", "trigger", "layer8"}},
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, {"solid", "layer8"}},
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, {"solid", "layer8"}},
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, false, {"solid", "trigger", "layer8"}},
        {1 << 8, QueryTriggerInteraction::Collide, true, {"layer8"}},
        {Physics::kAllLayers, QueryTriggerInteraction::Ignore, true, {"solid", "layer8", "ignored"}},
        {0, QueryTriggerInteraction::Collide, true, {}},
    };
    for (const Case& c : cases) {
        // The flag belongs to the whole physics system and outlasts the loop pass, so it has to be
        // set before the queries of each row.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        std::array<RaycastHit, 8> hits;
        int32_t n = Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, hits, 20.0f, c.mask, c.triggers);
        auto names = Names(std::span(hits).first(static_cast<size_t>(n)));
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.expected) << c.mask;
        n = Physics::SphereCastNonAlloc({0, 0, 0}, 0.1f, {1, 0, 0}, hits, 20.0f, c.mask, c.triggers);
        names = Names(std::span(hits).first(static_cast<size_t>(n)));
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.expected) << c.mask;
        std::array<Ref<Collider>, 8> found;
        // The capsule runs from x = 0 to 20 along the line of the casts and past the last box,
        // which ends at 12.5, so one expected set fits all three queries.
        n = Physics::OverlapCapsuleNonAlloc({0, 0, 0}, {20, 0, 0}, 0.1f, found, c.mask, c.triggers);
        EXPECT_EQ(NameSet(std::span(found).first(static_cast<size_t>(n))), c.expected) << c.mask;
    }
}

TEST_F(PhysicsQueriesTest, OverlapsFindTheCollidersTouchingTheShape) {
    StaticBox("centre", {0, 0, 0});
    StaticBox("near", {1.8f, 0, 0});
    StaticBox("far", {6, 0, 0});
    auto* body = GameObject::Create("body");
    body->transform()->SetPosition({0, 0, 6});
    body->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    body->AddComponent<BoxCollider>();
    auto* wheel = GameObject::Create("wheel");
    wheel->transform()->SetParent(body->transform());
    // Local z = 2 under a body at z = 6 puts the wheel at world z = 8.
    wheel->transform()->SetLocalPosition({0, 0, 2});
    wheel->AddComponent<Engine::SphereCollider>();

    std::array<Ref<Collider>, 8> found;
    // "near" spans x = 1.3 to 2.3 and is touched by the radius of 1.5 although its centre lies
    // outside; "far" begins at 5.5.
    int32_t n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.5f, found);
    EXPECT_EQ(NameSet(std::span(found).first(static_cast<size_t>(n))), (std::set<std::string>{"centre", "near"}));
    // This sphere spans z = 8.0 to 8.4, clear of the body's own box, which ends at 6.5. The result
    // must name the child that was touched, not the body that carries it.
    n = Physics::OverlapSphereNonAlloc({0, 0, 8.2f}, 0.2f, found);
    EXPECT_EQ(NameSet(std::span(found).first(static_cast<size_t>(n))), (std::set<std::string>{"wheel"}));
    // Along z through the body: both of its colliders, each once.
    n = Physics::OverlapCapsuleNonAlloc({0, 0, 4}, {0, 0, 10}, 0.3f, found);
    EXPECT_EQ(NameSet(std::span(found).first(static_cast<size_t>(n))), (std::set<std::string>{"body", "wheel"}));
    // A capsule of length 0 is a sphere.
    n = Physics::OverlapCapsuleNonAlloc({6, 0, 0}, {6, 0, 0}, 0.1f, found);
    EXPECT_EQ(NameSet(std::span(found).first(static_cast<size_t>(n))), (std::set<std::string>{"far"}));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 5, 0}, 1.0f, found), 0);
}

TEST_F(PhysicsQueriesTest, AMeshIsOneHitAtItsNearestTriangle) {
    // Two walls across the x axis, at x = 4 and x = 3, in one mesh; the far one listed first.
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    for (float x : {4.0f, 3.0f}) {
        // Indices count from the start of the shared vertex list, so the second wall needs an
        // offset of 4 and becomes 4, 5, 6 and 4, 6, 7. Without it both walls would use the first
        // wall's vertices.
        auto base = static_cast<int32_t>(vertices.size());
        vertices.insert(vertices.end(), {{x, -2, -2}, {x, 2, -2}, {x, 2, 2}, {x, -2, 2}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    GameObject::Create("walls")->AddComponent<Engine::MeshCollider>()->SetMesh(vertices, triangles);
    std::array<RaycastHit, 4> hits;
    // The ray crosses both walls, but the collider counts as one hit. A distance of 3 shows that
    // the nearest triangle was chosen, since the first one listed would give 4.
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, hits, 20.0f), 1);
    EXPECT_NEAR(hits[0].distance, 3.0f, 1e-3f);
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 20.0f), 1);
    // The wall at x = 3 less the radius of 0.25 gives 2.75.
    EXPECT_NEAR(hits[0].distance, 2.75f, 0.02f);
}

TEST_F(PhysicsQueriesTest, AQueriedNodeMoveIsSeenAtOnce) {
    auto* box = StaticBox("moved", {3, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 20.0f));
    // No step follows the move, so the next two rays pass only if the query itself picks up the
    // node's new pose.
    box->transform()->SetPosition({0, 0, 3});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 20.0f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

// After a step, as in a running game: the world has the objects at their old places.
TEST_F(PhysicsQueriesTest, AMovedColliderIsSeenByTheNextQueryWhateverCarriesIt) {
    // Without gravity a dynamic body stays where it is put; otherwise the steps below would make
    // it fall and spoil the pose check at the end.
    Physics::SetGravity(Vector3::Zero());
    enum Owner { kStatic, kKinematic, kDynamic };
    struct Case {
        const char* name;
        Owner owner;
        bool throughBody;  // the pose is set on the rigidbody, not on the node
    };
    const Case cases[] = {
        {"static", kStatic, false},
        {"kinematic", kKinematic, false},
        {"dynamic", kDynamic, false},
        {"kinematic, set on the body", kKinematic, true},
        {"dynamic, set on the body", kDynamic, true},
    };
    // A long thin box along x at the origin, moved to z = 5 and turned to lie along z.
    const Vector3 moved(0, 0, 5);
    const Engine::Quaternion turned = Engine::Quaternion::Euler(0, 90, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box spans x = -2 to 2, so a probe at 1.8 touches its end. After the move it spans z
        // = 3 to 7, and the matching probes sit at z = 6.8 and 3.2.
        auto* box = StaticBox("moved", Vector3::Zero(), {4, 0.2f, 0.2f});
        Engine::Rigidbody* rb = nullptr;
        if (c.owner != kStatic) {
            rb = box->gameObject()->AddComponent<Engine::Rigidbody>();
            rb->SetIsKinematic(c.owner == kKinematic);
        }
        std::array<Ref<Collider>, 2> found;
        ASSERT_EQ(Physics::OverlapSphereNonAlloc({1.8f, 0, 0}, 0.1f, found), 1);
        Steps(1);

        if (c.throughBody) {
            rb->SetPosition(moved);
            rb->SetRotation(turned);
        } else {
            box->transform()->SetPositionAndRotation(moved, turned);
        }
        EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.8f, 0, 0}, 0.1f, found), 0);
        // This probe at z = 6.8 needs the rotation as well as the position: moved but not turned,
        // the box would only span z = 4.9 to 5.1.
        EXPECT_EQ(Physics::OverlapSphereNonAlloc(moved + Vector3(0, 0, 1.8f), 0.1f, found), 1);
        EXPECT_EQ(Physics::OverlapCapsuleNonAlloc(moved + Vector3(-1, 0, 1.8f), moved + Vector3(1, 0, 1.8f), 0.05f,
                                                  found),
                  1);
        EXPECT_TRUE(Physics::CheckBox(moved + Vector3(0, 0, -1.8f), {0.1f, 0.1f, 0.1f}));
        RaycastHit hit;
        // The ray starts at the world origin and meets the turned box's near end at 5 - 2 = 3; an
        // unturned box would give 4.9.
        ASSERT_TRUE(Physics::Raycast(moved + Vector3(0, 0, -5), {0, 0, 1}, hit, 10.0f));
        EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
        // The world keeps the pose: a step neither undoes it nor moves the body on.
        Steps(1);
        // Read from the node, so in the rows that set the pose on the rigidbody this also shows
        // that the node has followed its body.
        EXPECT_LT((box->transform()->Position() - moved).Magnitude(), 1e-5f);
        EXPECT_EQ(Physics::OverlapSphereNonAlloc(moved + Vector3(0, 0, 1.8f), 0.1f, found), 1);
        // A box left at z = 5 would be counted again by the next row's probes, giving 2 where 1 is
        // expected.
        Engine::Object::DestroyImmediate(box->gameObject());
    }
}

TEST_F(PhysicsQueriesTest, ABufferSmallerThanTheHitsIsFilledAndNoFurther) {
    Row();
    StaticBox("start", {0, 0, 0});
    RaycastHit sentinel;
    sentinel.distance = -7.0f;
    // The queries get a span of the first two entries only. The third holds a marker distance that
    // would change if a query wrote past the end of its span.
    std::array<RaycastHit, 3> hits{RaycastHit{}, RaycastHit{}, sentinel};
    const auto two = std::span(hits).first(2);
    // Four boxes lie on this ray, at distances 4.5, 7.5, 10.5 and 13.5, so the return value of 2
    // is the number stored, not the number met.
    EXPECT_EQ(Physics::RaycastNonAlloc({-5, 0, 0}, {1, 0, 0}, two, 20.0f), 2);
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, {1, 0, 0}, two, 20.0f), 2);
    EXPECT_EQ(Physics::BoxCastNonAlloc({0, 0, 0}, {0.2f, 0.2f, 0.2f}, {1, 0, 0}, two), 2);
    EXPECT_EQ(hits[2].distance, -7.0f);
    EXPECT_EQ(Physics::RaycastNonAlloc({-5, 0, 0}, {1, 0, 0}, std::span<RaycastHit>(), 20.0f), 0);

    std::array<Ref<Collider>, 3> found;
    EXPECT_EQ(Physics::OverlapCapsuleNonAlloc({0, 0, 0}, {10, 0, 0}, 0.2f, std::span(found).first(2)), 2);
    // The capsule touches all four boxes, yet the entry behind the span must still be unset.
    EXPECT_FALSE(found[2].IsSet());
}

TEST_F(PhysicsQueriesTest, BoxCastSweepsTheOrientedBox) {
    StaticBox("high", {5, 1.15f, 0});  // its bottom face at y = 0.65
    std::array<RaycastHit, 4> hits;
    // Half extents 0.5 reach y = 0.5: the box passes under it; turned 45 degrees about x they reach 0.707.
    EXPECT_EQ(Physics::BoxCastNonAlloc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hits), 0);
    // Turned, the box reaches sqrt(0.5 * 0.5 + 0.5 * 0.5) = 0.707 upwards, above the bottom face
    // at 0.65.
    ASSERT_EQ(Physics::BoxCastNonAlloc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hits,
                                       Engine::Quaternion::Euler(45, 0, 0), 20.0f),
              1);
    // Turning about x leaves the reach along x at 0.5, so the leading face travels from 0.5 to the
    // near face at 4.5.
    EXPECT_NEAR(hits[0].distance, 4.0f, 0.05f);
}

TEST_F(PhysicsQueriesTest, AFullBufferKeepsTheNearestHits) {
    // The centres lie at x = 3, 6 and so on up to 24, and casts of length 40 from either end can
    // reach all eight.
    for (int i = 1; i <= 8; ++i) StaticBox("box" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0, 0});
    std::array<RaycastHit, 2> hits;
    // Collects the names of the n stored hits as a set, because which two are kept matters here
    // and not their order in the buffer.
    auto kept = [&](int32_t n) {
        std::set<std::string> names;
        for (int32_t i = 0; i < n; ++i) names.insert(hits[static_cast<size_t>(i)].collider->gameObject()->Name());
        return names;
    };
    // From either end: Bullet reports the hits in its own order, the buffer keeps the two nearest.
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        // Side -1 starts at x = 0 and looks along +x, side 1 starts at 27 and looks along -x. Both
        // begin 3 from the nearest centre, so the two runs mirror each other, and keeping the
        // first hits reported would be likely to fail in one of them.
        Vector3 origin(side < 0 ? 0.0f : 27.0f, 0, 0);
        Vector3 direction(-side, 0, 0);
        const std::set<std::string> expected =
            side < 0 ? std::set<std::string>{"box1", "box2"} : std::set<std::string>{"box8", "box7"};
        EXPECT_EQ(kept(Physics::RaycastNonAlloc(origin, direction, hits, 40.0f)), expected);
        EXPECT_EQ(kept(Physics::SphereCastNonAlloc(origin, 0.2f, direction, hits, 40.0f)), expected);
        EXPECT_EQ(kept(Physics::BoxCastNonAlloc(origin, {0.2f, 0.2f, 0.2f}, direction, hits)), expected);
    }
}

}  // namespace

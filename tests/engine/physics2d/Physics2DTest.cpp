/*
 * Casts rays and circles through small scenes of 2D colliders and checks which ones are hit, in
 * what order and at what distance. Place builds one object per collider, a cast fills the
 * fixture's hits buffer and returns a count, and Names turns that many entries into one string to
 * compare. Casts in a test reuse the buffer, so its contents mean something only together with the
 * count of the latest cast.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class Physics2DTest : public TestSupport::EngineTest {
protected:
    template <class T>
    T* Place(const std::string& name, float x, float y, int layer = 0) {
        // Position and layer are set before the collider is added, so the component starts out on
        // an object that is already in place.
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({x, y, 0.0f});
        go->SetLayer(layer);
        return go->AddComponent<T>();
    }
    // Unit boxes at x = 3, 6 and 9 on the X axis, on layers 0, 1 and 2.
    void PlaceRow() {
        Place<BoxCollider2D>("near", 3, 0, 0);
        Place<BoxCollider2D>("middle", 6, 0, 1);
        Place<BoxCollider2D>("far", 9, 0, 2);
    }
    // One string comparison checks both which colliders were hit and their order. A count of 0
    // gives an empty string; count must not exceed the size of hits, as nothing here checks it.
    static std::string Names(std::span<const RaycastHit2D> hits, int32_t count) {
        std::string names;
        for (int32_t i = 0; i < count; ++i) names += (i ? " " : "") + hits[size_t(i)].collider->gameObject()->Name();
        return names;
    }
    std::array<RaycastHit2D, 8> hits{};
};

}  // namespace

TEST_F(Physics2DTest, RayHitsEveryColliderNearestFirst) {
    Place<BoxCollider2D>("far", 9, 0);  // created first, so the engine does not hand them over in order
    Place<BoxCollider2D>("near", 3, 0);
    Place<CircleCollider2D>("middle", 6, 0);
    // The direction has length 2, yet distances are expected in world units: the unit box at x = 3
    // has its face at 3 - 0.5 = 2.5, not at 1.25 direction lengths.
    const int32_t count = Physics2D::RaycastNonAlloc({0, 0}, {2, 0}, hits, 20.0f);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(Names(hits, count), "near middle far");
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    // The fraction is the hit distance over the length of the whole cast, here 2.5 / 20 = 0.125.
    EXPECT_NEAR(hits[0].fraction, 2.5f / 20.0f, 1e-5f);
    // The distance limit cuts the far ones off.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 6.0f), 2);
}

TEST_F(Physics2DTest, CircleCastHitsSortedWithContactDistances) {
    Place<CircleCollider2D>("circle", 9, 0)->SetRadius(1.0f);
    Place<BoxCollider2D>("box", 3, 0);
    auto* edge = Place<EdgeCollider2D>("edge", 6, 0);
    edge->SetPoints({{0, -2}, {0, 2}});
    // The distance is how far the circle's centre travels before contact. The edge at 6 gives 6 -
    // 0.5 = 5.5, the circle of radius 1 at 9 gives 9 - 1 - 0.5 = 7.5.
    const int32_t count = Physics2D::CircleCastNonAlloc({0, 0}, 0.5f, {1, 0}, hits, 20.0f);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(Names(hits, count), "box edge circle");
    EXPECT_NEAR(hits[0].distance, 2.0f, 1e-3f);  // the box's face at 2.5 less the radius
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
    // The centroid is the moving circle's centre at contact, one radius short of the contact point
    // at 2.5.
    EXPECT_NEAR(hits[0].centroid.x, 2.0f, 1e-3f);
    EXPECT_NEAR(hits[2].normal.x, -1.0f, 1e-3f);
    // Passing above the box and the circle: a zero radius becomes the contact offset, which misses the circle.
    EXPECT_EQ(Names(hits, Physics2D::CircleCastNonAlloc({0, 1.2f}, 0.0f, {1, 0}, hits, 20.0f)), "edge");
    // With radius 0.3 the swept band reaches down to 0.9: below the circle's top at 1.0, but still
    // above the box's top at 0.5.
    EXPECT_EQ(Names(hits, Physics2D::CircleCastNonAlloc({0, 1.2f}, 0.3f, {1, 0}, hits, 20.0f)), "edge circle");
}

TEST_F(Physics2DTest, LayerMaskAndTriggersChooseTheColliders) {
    PlaceRow();
    GameObject::Find("middle")->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    struct Case { int32_t mask; bool triggers; const char* hit; };
    // A collider must pass both filters: its layer's bit is set in the mask, and it is no trigger
    // unless triggers are wanted. Mask 1 << 1 selects only the trigger box, so without triggers
    // nothing is left; layer 5 holds no collider.
    for (Case c : {Case{Physics2D::kAllLayers, true, "near middle far"}, Case{Physics2D::kAllLayers, false, "near far"},
                   Case{1 << 1, true, "middle"}, Case{1 << 1, false, ""}, Case{(1 << 0) | (1 << 2), true, "near far"},
                   Case{1 << 5, true, ""}}) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << c.triggers);
        EXPECT_EQ(Names(hits, Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 20.0f, c.mask, c.triggers)), c.hit);
        EXPECT_EQ(Names(hits, Physics2D::CircleCastNonAlloc({0, 0}, 0.2f, {1, 0}, hits, 20.0f, c.mask, c.triggers)),
                  c.hit);
    }
}

TEST_F(Physics2DTest, ASmallBufferKeepsTheNearestHits) {
    PlaceRow();
    // Created last but closest, so it must push farther boxes out of a full buffer. Keeping the
    // first two found and sorting them afterwards could lose it.
    Place<BoxCollider2D>("nearest", 1.5f, 0);
    std::array<RaycastHit2D, 2> two{};
    EXPECT_EQ(Names(two, Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, two, 20.0f)), "nearest near");
    EXPECT_EQ(Names(two, Physics2D::CircleCastNonAlloc({0, 0}, 0.2f, {1, 0}, two, 20.0f)), "nearest near");
    // An empty buffer is allowed and gives a count of 0, although four boxes lie on the ray.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, std::span<RaycastHit2D>(), 20.0f), 0);
}

TEST_F(Physics2DTest, CastsStartingInsideHitAtDistanceZero) {
    // This box spans -2 to 2 on both axes and so holds the origin.
    Place<BoxCollider2D>("box", 0, 0)->SetSize({4, 4});
    Place<BoxCollider2D>("ahead", 5, 0);
    for (int32_t count : {Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 20.0f),
                          Physics2D::CircleCastNonAlloc({0, 0}, 0.5f, {1, 0}, hits, 20.0f)}) {
        ASSERT_EQ(count, 2);
        EXPECT_EQ(Names(hits, count), "box ahead");
        EXPECT_EQ(hits[0].distance, 0.0f);
        EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    }
    // No direction or no distance: only what holds the start.
    EXPECT_EQ(Names(hits, Physics2D::RaycastNonAlloc({0, 0}, {0, 0}, hits, 20.0f)), "box");
    EXPECT_EQ(Names(hits, Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 0.0f)), "box");
    // The centre at 2.2 is outside the box, but the radius reaches back to 1.7, past the face at
    // 2. A negative length counts as no distance, so "ahead" is not reached.
    EXPECT_EQ(Names(hits, Physics2D::CircleCastNonAlloc({2.2f, 0}, 0.5f, {1, 0}, hits, -4.0f)), "box");
}

TEST_F(Physics2DTest, CollidersFollowTheirTransformAndTheirEnabledState) {
    auto* box = Place<BoxCollider2D>("box", 3, 0);
    box->SetSize({1, 4});
    box->transform()->SetPosition({0, 3, 7});  // z plays no part
    box->transform()->SetEulerAngles({0, 0, 90});  // now 4 wide, 1 high
    // Turned, the box covers x from -2 to 2 and y from 2.5 to 3.5. The ray at x = 1.8 would miss
    // it unturned, and travels from -5 to 2.5, which is 7.5.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({1.8f, -5}, {0, 1}, hits, 20.0f), 1);
    EXPECT_NEAR(hits[0].distance, 7.5f, 1e-4f);
    // The scale acts on the box's own X axis, which now points up: y runs from 2 to 4 and the
    // distance drops to 7.
    box->transform()->SetLocalScale({2, 1, 1});  // 4 wide, 2 high
    EXPECT_EQ(Physics2D::RaycastNonAlloc({1.8f, -5}, {0, 1}, hits, 20.0f), 1);
    EXPECT_NEAR(hits[0].distance, 7.0f, 1e-4f);
    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::RaycastNonAlloc({1.8f, -5}, {0, 1}, hits, 20.0f), 0);
    box->SetEnabled(true);
    box->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::RaycastNonAlloc({1.8f, -5}, {0, 1}, hits, 20.0f), 0);
    box->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::RaycastNonAlloc({1.8f, -5}, {0, 1}, hits, 20.0f), 1);
    Object::DestroyImmediate(box->gameObject());
    EXPECT_EQ(Physics2D::RaycastNonAlloc({1.8f, -5}, {0, 1}, hits, 20.0f), 0);
}

TEST_F(Physics2DTest, ShapesThatAreNoConvexPolygonAreLoggedAndLeftOut) {
    auto* polygon = Place<PolygonCollider2D>("triangle", 5, 0);
    // The triangle's left side lies at local x = -1, so at world x = 4.
    polygon->SetPoints({{-1, -1}, {1, 0}, {-1, 1}});
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 20.0f), 1);
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-4f);
    // Two points, three on one line, and four or nine copies of a single point: none of them
    // encloses an area.
    for (const std::vector<Vector2>& bad : std::vector<std::vector<Vector2>>{
             {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
             std::vector<Vector2>(9, Vector2(0, 0))}) {
        // Cleared in each round, so that the error found below belongs to this shape and not to
        // the one before.
        Log().Clear();
        polygon->SetPoints(bad);
        EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 20.0f), 0);
        EXPECT_TRUE(Log().Contains(LogLevel::Error, "no convex polygon")) << bad.size();
    }
    // A box without height has no area either, so even a ray running along its middle line finds
    // nothing.
    Place<BoxCollider2D>("flat", 5, 0)->SetSize({2, 0});
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 20.0f), 0);
}

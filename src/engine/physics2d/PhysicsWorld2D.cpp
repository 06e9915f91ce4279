/*
 * Keeps a Box2D world in step with the enabled colliders so that queries can run against it.
 * Adding a collider only creates an empty static body; the sync before a query builds its shapes,
 * rebuilds them when a setting or the scale has changed, and moves the body to its transform. In a
 * rebuild the collider describes its shapes to a sink, which filters out degenerate ones and turns
 * the rest into fixtures that point back at the collider.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Closer points are one point to Box2D; a hull of fewer than 3 or of no area would stop it.
constexpr float kWeldDistance = 0.01f;
constexpr float kMinArea = 1e-4f;

// Twice the signed area of the triangle o, a, b: positive for a left turn, 0 for points in line.
// (0,0), (1,0), (0,1) gives 1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull, counter-clockwise (monotone chain); collinear and welded points dropped.
int32_t ConvexHull(std::span<const Vector2> input, std::array<Vector2, b2_maxPolygonVertices>& hull) {
    std::array<Vector2, b2_maxPolygonVertices> pts{};
    int32_t n = 0;
    for (const Vector2& p : input) {
        bool unique = true;
        for (int32_t i = 0; i < n; ++i)
            if ((pts[size_t(i)] - p).SqrMagnitude() < kWeldDistance * kWeldDistance) unique = false;
        if (unique) pts[size_t(n++)] = p;
    }
    // Both sweeps below rely on this order, by x and then by y.
    std::sort(pts.begin(), pts.begin() + n, [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::array<Vector2, 2 * b2_maxPolygonVertices> chain{};
    int32_t k = 0;
    // The lower side, left to right. A point goes when the next one makes no left turn past it: of
    // (0,0), (1,0), (2,0) the middle one is popped.
    for (int32_t i = 0; i < n; ++i) {
        while (k >= 2 && Cross(chain[size_t(k - 2)], chain[size_t(k - 1)], pts[size_t(i)]) <= 0.0f) --k;
        chain[size_t(k++)] = pts[size_t(i)];
    }
    // The upper side, right to left; the bound in lower keeps its popping from eating into the
    // finished lower side.
    for (int32_t i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(chain[size_t(k - 2)], chain[size_t(k - 1)], pts[size_t(i)]) <= 0.0f) --k;
        chain[size_t(k++)] = pts[size_t(i)];
    }
    const int32_t count = n < 3 ? 0 : k - 1;  // the chain ends on its first point
    float area = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        hull[size_t(i)] = chain[size_t(i)];
        // A fan of triangles from the first point adds up to twice the area, hence the halving
        // below. A unit square sums to 0 + 1 + 1 + 0 = 2, so its area is 1.
        area += Cross(chain[0], chain[size_t(i)], chain[size_t((i + 1) % count)]);
    }
    return count >= 3 && area * 0.5f > kMinArea ? count : 0;
}

// Lives for one rebuild and adds fixtures to a single body.
class BodySink : public ShapeSink2D {
public:
    BodySink(b2Body& body, Collider2D& collider) : body_(body), collider_(collider) {}

    void Circle(const Vector2& center, float radius) override {
        // Negated so that a NaN radius is refused as well.
        if (!(radius > 0.0f)) {
            Log::Warning("CircleCollider2D: a radius of " + std::to_string(radius) + " gives no shape", &collider_);
            return;
        }
        b2CircleShape shape;
        shape.m_p.Set(center.x, center.y);
        shape.m_radius = radius;
        Add(shape);
    }
    void Polygon(std::span<const Vector2> points) override {
        std::array<Vector2, b2_maxPolygonVertices> hull{};
        // The size is tested before the call because ConvexHull fills a fixed array without
        // checking its room.
        const int32_t count = points.size() >= 3 && points.size() <= b2_maxPolygonVertices ? ConvexHull(points, hull) : 0;
        if (count == 0) {
            Log::Error("Collider2D: " + std::to_string(points.size()) +
                           " points make no convex polygon of 3 to 8 points with an area; no shape",
                       &collider_);
            return;
        }
        std::array<b2Vec2, b2_maxPolygonVertices> vertices{};
        for (int32_t i = 0; i < count; ++i) vertices[size_t(i)].Set(hull[size_t(i)].x, hull[size_t(i)].y);
        b2PolygonShape shape;
        shape.Set(vertices.data(), count);
        Add(shape);
    }
    void Edge(const Vector2& a, const Vector2& b) override {
        // Edges shorter than the weld distance are left out without a message, so repeated points
        // in a line do no harm.
        if ((b - a).SqrMagnitude() < kWeldDistance * kWeldDistance) return;
        b2EdgeShape shape;
        shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        Add(shape);
    }

private:
    void Add(const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 0.0f;
        def.isSensor = false;  // triggers are told apart at query time, so they can switch freely
        // ColliderOf reads this pointer back, so a fixture must not outlive its collider; the
        // collider's destructor sees to that by removing the body.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
        // Box2D clones the shape, so the caller's local one may go out of scope.
        body_.CreateFixture(&def);
    }
    b2Body& body_;
    Collider2D& collider_;
};

}  // namespace

PhysicsWorld2D& PhysicsWorld2D::Instance() {
    // Never destroyed: colliders that outlive static destruction still find it.
    static PhysicsWorld2D* world = new PhysicsWorld2D();
    return *world;
}

float PhysicsWorld2D::CoreRadius(const b2Fixture& fixture) {
    return fixture.GetType() == b2Shape::e_circle ? fixture.GetShape()->m_radius : 0.0f;
}

void PhysicsWorld2D::Add(Collider2D& collider) {
    ENGINE_ASSERT(collider.body_ == nullptr, "a 2D collider is added to the world twice");
    if (collider.body_ != nullptr) return;
    b2BodyDef def;
    def.type = b2_staticBody;
    collider.body_ = world_.CreateBody(&def);
    // The new body has no fixtures, so a collider that is enabled again needs its shapes built
    // even if no setting changed.
    collider.shapeChanged_ = true;
    colliders_.push_back(&collider);
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
    // The normal path for a collider that was disabled before its destruction, or was never
    // enabled.
    if (collider.body_ == nullptr) return;
    // Destroying the body destroys its fixtures too.
    world_.DestroyBody(collider.body_);
    collider.body_ = nullptr;
    auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    ENGINE_ASSERT(it != colliders_.end(), "a 2D collider with a body is not listed");
    // The last entry fills the gap, which avoids shifting the rest; the list therefore keeps no
    // fixed order.
    if (it != colliders_.end()) {
        *it = colliders_.back();
        colliders_.pop_back();
    }
}

void PhysicsWorld2D::Rebuild(Collider2D& collider, const Vector2& scale) {
    b2Body& body = *collider.body_;
    while (b2Fixture* fixture = body.GetFixtureList()) body.DestroyFixture(fixture);
    BodySink sink(body, collider);
    collider.BuildShapes(sink, scale);
    // Cleared even when the sink refused the shape, so a bad setting is logged once per rebuild
    // and not at every sync.
    collider.shapeChanged_ = false;
    collider.syncedScale_ = scale;
}

void PhysicsWorld2D::Sync() {
    for (Collider2D* collider : colliders_) {
        const Transform* transform = collider->transform();
        const Vector3 position = transform->Position();
        const Vector3 scale3 = transform->LossyScale();
        const Vector2 scale(scale3.x, scale3.y);
        // Box2D wants radians: 90 degrees becomes about 1.571.
        const float angle = transform->EulerAngles().z * Mathf::Deg2Rad;
        // The scale is baked into the fixtures' vertices and radii, so a new scale needs a
        // rebuild, while moving or turning only needs the body's transform.
        if (collider->shapeChanged_ || scale.x != collider->syncedScale_.x || scale.y != collider->syncedScale_.y)
            Rebuild(*collider, scale);
        // SetTransform also updates the broad phase, so bodies that have not moved are spared the
        // call.
        const b2Vec2 target(position.x, position.y);
        if (collider->body_->GetPosition() != target || collider->body_->GetAngle() != angle)
            collider->body_->SetTransform(target, angle);
    }
}

}  // namespace Engine

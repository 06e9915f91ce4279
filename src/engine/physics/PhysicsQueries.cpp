/*
 * Answers ray, sweep and overlap queries against the Bullet world. An entry point builds a
 * QueryFilter and a writer over a result buffer, the node poses are synced, and Bullet then calls
 * back with one candidate at a time. The filter turns a candidate into a collider or rejects it,
 * and the writer drops duplicates and deals with a full buffer. A sweep runs an overlap test at
 * its start and then the cast, both into the same writer. Callbacks and writers refer to the entry
 * point's locals and the caller's buffer, so they must not outlive the call.
 */
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

// Bullet needs finite ends; an infinite query reaches this far.
constexpr float kMaximumQueryDistance = 1.0e6f;

// Filters in two stages. MayAccept looks at a whole world object before its shapes are tested, and
// Accept then decides for the single collider that was hit, since the parts of one body can differ
// in layer and trigger flag.
struct QueryFilter {
    int32_t layerMask;
    bool hitTriggers;

    // UseGlobal is resolved here, once, so the whole query works with one answer.
    QueryFilter(int32_t mask, QueryTriggerInteraction triggers)
        : layerMask(mask),
          hitTriggers(triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && Physics::QueriesHitTriggers())) {}

    // False when none of the object's colliders is on a queried layer: its shapes need not be tested.
    bool MayAccept(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // One shared bit is enough to go on. A body with parts on layers 0 and 4 passes a mask of
        // 16, and Accept later rejects its layer 0 part.
        return object && (PhysicsWorld::LayersOf(object) & static_cast<uint32_t>(layerMask)) != 0;
    }

    // The collider of a world object's part when the query reports it, else null.
    Collider* Accept(const btCollisionObject* object, int childIndex) const {
        Collider* c = PhysicsWorld::ColliderOf(object, childIndex);
        if (!c || !LayerMask(layerMask).Contains(PhysicsWorld::LayerOf(c))) return nullptr;
        if (c->IsTrigger() && !hitTriggers) return nullptr;
        return c;
    }
};

// Queries see the nodes' current poses; inside a world step the world already holds them.
void SyncWorld() {
    auto& w = PhysicsWorld::Get();
    if (!w.stepping) w.Sync();
}

// Writes hits into the caller's buffer, never past its end: one per collider (the nearest), or only the
// nearest of all.
class HitWriter {
public:
    HitWriter(std::span<RaycastHit> out, bool nearestOnly) : out_(out), nearestOnly_(nearestOnly) {}

    void Write(Collider* collider, float distance, const Vector3& point, const Vector3& normal) {
        if (nearestOnly_) {
            if (out_.empty()) return;
            // The first hit is taken whatever its distance. After that the comparison is strict,
            // so of two equal distances the earlier one stays, and a start overlap at distance 0
            // is not replaced by the sweep that follows.
            if (count_ == 0 || distance < out_[0].distance) Fill(out_[0], collider, distance, point, normal);
            count_ = 1;
            return;
        }
        // Bullet can report a collider more than once, for instance for several triangles of a
        // mesh. The scan finds its existing entry and keeps the nearer hit, so a collider takes up
        // one slot.
        for (int32_t i = 0; i < count_; ++i) {
            RaycastHit& hit = out_[static_cast<size_t>(i)];
            if (hit.collider.Raw() != collider) continue;
            if (distance < hit.distance) Fill(hit, collider, distance, point, normal);
            return;
        }
        if (static_cast<size_t>(count_) < out_.size()) {
            Fill(out_[static_cast<size_t>(count_++)], collider, distance, point, normal);
            return;
        }
        // Full: a nearer hit takes the farthest one's place.
        if (out_.empty()) return;
        // With a full buffer holding distances 3 and 8, a hit at 5 replaces the 8 and a hit at 9
        // is dropped. The count stays the same, and the buffer ends with the nearest colliders in
        // no set order.
        auto farthest = std::max_element(out_.begin(), out_.end(),
                                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        if (distance < farthest->distance) Fill(*farthest, collider, distance, point, normal);
    }
    int32_t Count() const { return count_; }
    bool NearestOnly() const { return nearestOnly_; }

private:
    static void Fill(RaycastHit& hit, Collider* collider, float distance, const Vector3& point, const Vector3& normal) {
        hit.distance = distance;
        hit.point = point;
        hit.normal = normal;
        hit.collider = collider;
        Rigidbody* body = collider->AttachedRigidbody();
        hit.rigidbody = body;
        // For a collider that is part of a body the transform is the body's, which may belong to
        // an object further up than the collider's own.
        hit.transform = body ? body->transform() : collider->transform();
    }

    std::span<RaycastHit> out_;
    bool nearestOnly_;
    int32_t count_ = 0;
};

// A compound's child index comes in the triangle index (Bullet's LocalInfoAdder).
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Receives ray hits from Bullet. What addSingleResult returns becomes the fraction of the ray
// still worth searching, so the return value steers the rest of the query.
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const QueryFilter& filter, HitWriter& writer, const btVector3& from, const btVector3& to, float length)
        : filter_(filter), writer_(writer), from_(from), to_(to), length_(length) {
        // This base class field selects the algorithm Bullet uses for rays against convex shapes,
        // so it has to be set before rayTest runs.
        m_flags = PhysicsWorld::RayTestFlags();
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayAccept(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter_.Accept(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        // Returning the unchanged fraction keeps a rejected collider from hiding accepted ones
        // behind it.
        if (!c) return m_closestHitFraction;
        // Bullet gives the normal in the object's frame unless the flag says otherwise. A normal
        // is a direction, so just the rotation is applied.
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btVector3 point = from_.lerp(to_, r.m_hitFraction);
        // The fraction runs from 0 to 1 along the ray: 0.25 on a ray of length 20 is a distance of
        // 5.
        writer_.Write(c, r.m_hitFraction * length_, PhysicsWorld::FromBullet(point), PhysicsWorld::FromBullet(normal));
        m_collisionObject = r.m_collisionObject;
        // In nearest-only mode the ray is cut at this hit, which lets Bullet skip what lies
        // beyond.
        if (writer_.NearestOnly()) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;  // 1 when collecting all hits, so none is culled
    }

private:
    const QueryFilter& filter_;
    HitWriter& writer_;
    btVector3 from_, to_;
    float length_;
};

// The counterpart of RayCallback for a moving convex shape, with the same use of the returned
// fraction.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const QueryFilter& filter, HitWriter& writer, float length)
        : filter_(filter), writer_(writer), length_(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayAccept(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = filter_.Accept(r.m_hitCollisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is in world space for convex sweeps, so it is not
        // transformed. The distance is how far the shape travelled, not how far the contact point
        // is from the origin.
        writer_.Write(c, r.m_hitFraction * length_, PhysicsWorld::FromBullet(r.m_hitPointLocal),
                      PhysicsWorld::FromBullet(normal));
        if (writer_.NearestOnly()) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }

private:
    const QueryFilter& filter_;
    HitWriter& writer_;
    float length_;
};

// Reports every accepted collider a probe shape touches or penetrates.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    // The report function is a plain pointer with a context, so that sweeps and overlaps can pass
    // their own writers through the same callback.
    OverlapCallback(const QueryFilter& filter, const btCollisionObject* probe, void (*report)(void*, Collider*),
                    void* context)
        : filter_(filter), probe_(probe), report_(report), context_(context) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayAccept(proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports pairs that are near each other but still apart, with a positive
        // distance. Exactly 0 counts as touching.
        if (cp.getDistance() > 0.0f) return 0.0f;
        // Bullet may hand over the pair in either order, so the probe is looked up by address. The
        // child index must come from the other side, as it selects the collider within a compound.
        const bool probeFirst = w0->getCollisionObject() == probe_;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Collider* c = filter_.Accept(other, probeFirst ? index1 : index0)) report_(context_, c);
        return 0.0f;
    }

private:
    const QueryFilter& filter_;
    const btCollisionObject* probe_;
    void (*report_)(void*, Collider*);
    void* context_;
};

// Runs an overlap test with a temporary object that is not added to the world. It borrows the
// shape, and report may be called several times for one collider, so the receiver has to remove
// duplicates.
void ContactTest(btConvexShape& shape, const btTransform& pose, const QueryFilter& filter,
                 void (*report)(void*, Collider*), void* context) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback callback(filter, &probe, report, context);
    PhysicsWorld::World()->contactTest(&probe, callback);
}

// Produces the unit direction and the capped length, and answers whether there is any movement. An
// infinite distance becomes 1.0e6, while a zero, negative or NaN distance fails the last
// comparison. Both outputs are written even when the answer is false, and Sweep relies on that for
// its start normal.
bool ValidDirection(const Vector3& direction, float maxDistance, Vector3& unit, float& length) {
    unit = direction.Normalized();
    length = std::min(maxDistance, kMaximumQueryDistance);
    return unit != Vector3::Zero() && length > 0.0f;
}

int32_t Ray(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
            HitWriter& writer) {
    Vector3 unit;
    float length = 0.0f;
    // Checked before the sync, so a ray that cannot hit anything does no work on the world.
    if (!ValidDirection(direction, maxDistance, unit, length)) return 0;
    SyncWorld();
    const btVector3 from = PhysicsWorld::ToBullet(origin);
    const btVector3 to = PhysicsWorld::ToBullet(origin + unit * length);
    RayCallback callback(filter, writer, from, to, length);
    PhysicsWorld::World()->rayTest(from, to, callback);
    return writer.Count();
}

// The shapes overlapping at the start (distance 0, point zero, normal against the direction), then the sweep;
// a shape found by both keeps its start entry, the nearer.
int32_t Sweep(btConvexShape& shape, const Vector3& origin, const Quaternion& orientation, const Vector3& direction,
              float maxDistance, const QueryFilter& filter, HitWriter& writer) {
    // The sync comes before the direction check because the start overlaps are reported even if
    // the shape does not move.
    SyncWorld();
    Vector3 unit;
    float length = 0.0f;
    const bool moves = ValidDirection(direction, maxDistance, unit, length);
    const btTransform start(PhysicsWorld::ToBullet(orientation), PhysicsWorld::ToBullet(origin));
    struct Initial {
        HitWriter* writer;
        // A zero direction leaves this normal at zero as well.
        Vector3 normal;
    } initial{&writer, -unit};
    ContactTest(shape, start, filter,
                [](void* context, Collider* c) {
                    auto* i = static_cast<Initial*>(context);
                    i->writer->Write(c, 0.0f, Vector3::Zero(), i->normal);
                },
                &initial);
    if (!moves) return writer.Count();
    // Start and end share one rotation, so the shape slides without turning.
    const btTransform end(start.getRotation(), PhysicsWorld::ToBullet(origin + unit * length));
    SweepCallback callback(filter, writer, length);
    PhysicsWorld::World()->convexSweepTest(&shape, start, end, callback);
    return writer.Count();
}

// Collects overlap results in the caller's buffer. Unlike HitWriter it has no distances to
// compare, so once the buffer is full, further colliders are dropped in the order Bullet happens
// to report them.
struct ColliderWriter {
    std::span<Ref<Collider>> out;
    int32_t count = 0;

    static void Report(void* context, Collider* c) {
        auto* w = static_cast<ColliderWriter*>(context);
        // A touching pair can produce several contact points, each of which arrives here as a
        // separate report.
        for (int32_t i = 0; i < w->count; ++i)
            if (w->out[static_cast<size_t>(i)].Raw() == c) return;
        if (static_cast<size_t>(w->count) >= w->out.size()) return;
        w->out[static_cast<size_t>(w->count++)] = c;
    }
};

// A query box as a hull of its corners, rounded by the margin a box collider of that size has. Against a box
// collider in a body's compound, Bullet's box-box algorithm reports no contact to a contact test; a hull takes the
// general convex path there, as spheres and capsules do.
class QueryBox {
public:
    explicit QueryBox(const Vector3& halfExtents) {
        // The sign of a half extent does not matter: -2 gives the same box as 2.
        const btVector3 e(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z));
        btBoxShape box(e);
        detail::FitBoxMargin(box, e);
        // The hull's margin is added around its corners, so these must be the extents without the
        // margin. Using the full extents would make the query box too large by the margin on each
        // side.
        const btVector3 inner = box.getHalfExtentsWithoutMargin();
        // The low three bits of i choose the signs: i = 5 is binary 101 and gives the corner +x,
        // -y, +z.
        for (int i = 0; i < 8; ++i)
            hull_.addPoint(btVector3(i & 1 ? inner.x() : -inner.x(), i & 2 ? inner.y() : -inner.y(),
                                     i & 4 ? inner.z() : -inner.z()),
                           false);
        // The points were added without updating the bounds, so they are computed once here, after
        // the last corner.
        hull_.recalcLocalAabb();
        hull_.setMargin(box.getMargin());
    }
    btConvexShape& Shape() { return hull_; }

private:
    btConvexHullShape hull_;
};

// A NaN radius also fails the comparison and gets the contact offset.
float SweepRadius(float radius) { return radius > 0.0f ? radius : Physics::kDefaultContactOffset; }

}  // namespace

// Pass just the part of the buffer that a query has written. Entries past the returned count may
// hold older hits, which would be sorted in among the new ones.
void SortByDistance(std::span<RaycastHit> hits) {
    // Insertion sort: hit buffers are short, and it neither allocates nor reorders equal distances.
    for (size_t i = 1; i < hits.size(); ++i) {
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
    }
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    // The result goes into a local first, so the caller's hit is left untouched when nothing is
    // found.
    RaycastHit found;
    HitWriter writer(std::span(&found, 1), true);
    if (Ray(origin, direction, maxDistance, QueryFilter(layerMask, queryTriggers), writer) == 0) return false;
    hit = found;
    return true;
}

int32_t Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                                 float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    if (results.empty()) return 0;
    HitWriter writer(results, false);
    return Ray(origin, direction, maxDistance, QueryFilter(layerMask, queryTriggers), writer);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    RaycastHit found;
    HitWriter writer(std::span(&found, 1), true);
    btSphereShape sphere(SweepRadius(radius));
    if (Sweep(sphere, origin, Quaternion::Identity(), direction, maxDistance, QueryFilter(layerMask, queryTriggers),
              writer) == 0)
        return false;
    hit = found;
    return true;
}

int32_t Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                    std::span<RaycastHit> results, float maxDistance, int32_t layerMask,
                                    QueryTriggerInteraction queryTriggers) {
    if (results.empty()) return 0;
    HitWriter writer(results, false);
    btSphereShape sphere(SweepRadius(radius));
    return Sweep(sphere, origin, Quaternion::Identity(), direction, maxDistance,
                 QueryFilter(layerMask, queryTriggers), writer);
}

int32_t Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                 std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                                 int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    if (results.empty()) return 0;
    HitWriter writer(results, false);
    QueryBox box(halfExtents);
    return Sweep(box.Shape(), center, orientation, direction, maxDistance, QueryFilter(layerMask, queryTriggers),
                 writer);
}

int32_t Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                       int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    // Written as a negated comparison so that NaN is refused along with negative radii. A radius
    // of 0 is allowed and tests a point.
    if (results.empty() || !(radius >= 0.0f)) return 0;
    SyncWorld();
    ColliderWriter writer{results};
    btSphereShape sphere(radius);
    ContactTest(sphere, btTransform(btQuaternion::getIdentity(), PhysicsWorld::ToBullet(position)),
                QueryFilter(layerMask, queryTriggers), &ColliderWriter::Report, &writer);
    return writer.count;
}

int32_t Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                    std::span<Ref<Collider>> results, const Quaternion& orientation,
                                    int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    if (results.empty()) return 0;
    SyncWorld();
    ColliderWriter writer{results};
    QueryBox box(halfExtents);
    ContactTest(box.Shape(), btTransform(PhysicsWorld::ToBullet(orientation), PhysicsWorld::ToBullet(center)),
                QueryFilter(layerMask, queryTriggers), &ColliderWriter::Report, &writer);
    return writer.count;
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    // One slot is enough, as the answer depends just on whether the count reaches 1.
    Ref<Collider> found;
    return OverlapBoxNonAlloc(center, halfExtents, std::span(&found, 1), orientation, layerMask, queryTriggers) > 0;
}

int32_t Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                        std::span<Ref<Collider>> results, int32_t layerMask,
                                        QueryTriggerInteraction queryTriggers) {
    if (results.empty() || !(radius >= 0.0f)) return 0;
    SyncWorld();
    ColliderWriter writer{results};
    const QueryFilter filter(layerMask, queryTriggers);
    const Vector3 axis = point1 - point0;
    // Bullet's capsule height is the distance between the sphere centres, without the caps. Points
    // (0, 0, 0) and (0, 4, 0) with radius 1 give height 4, centre (0, 2, 0) and a total length of
    // 6.
    const float height = axis.Magnitude();
    const btVector3 mid = PhysicsWorld::ToBullet((point0 + point1) * 0.5f);
    // Points this close together give no dependable axis to turn towards, and the capsule is as
    // good as a sphere.
    if (height <= 1e-5f) {
        btSphereShape sphere(radius);
        ContactTest(sphere, btTransform(btQuaternion::getIdentity(), mid), filter, &ColliderWriter::Report, &writer);
        return writer.count;
    }
    btCapsuleShape capsule(radius, height);  // along its Y axis
    // The capsule has to be turned from the Y axis onto the line between the points. Which end
    // lands on which point is of no matter, as both are alike.
    const Quaternion turn = Quaternion::FromToRotation(Vector3::Up(), axis);
    ContactTest(capsule, btTransform(PhysicsWorld::ToBullet(turn), mid), filter, &ColliderWriter::Report, &writer);
    return writer.count;
}

// Selects Bullet's GJK convex cast for rays against convex shapes in place of its default
// sub-simplex cast.
unsigned int PhysicsWorld::RayTestFlags() { return btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }

}  // namespace Engine

/*
 * Answers ray and circle casts against the 2D query world. A cast first syncs the world, so bodies
 * stand where their transforms are now, then takes candidate fixtures from Box2D, filters them by
 * layer and trigger flag, and feeds the hits to a collector that keeps the nearest in the caller's
 * buffer. Shapes already touched at the start are handled apart from the sweep and count as hits
 * at distance 0.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>

#include "engine/core/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace Engine {

namespace {

// The nearest hits, one per collider, sorted in the caller's buffer; equal distances keep their arrival order.
class HitCollector {
public:
    explicit HitCollector(std::span<RaycastHit2D> buffer) : buffer_(buffer) {}

    // An insertion sort in place. With room for 2 and distances 1 and 3 held, a new collider's hit
    // at 2 gets index 1 and the 3 is overwritten.
    void Add(const RaycastHit2D& hit) {
        for (size_t i = 0; i < count_; ++i) {
            if (buffer_[i].collider != hit.collider) continue;
            // A collider already held is replaced only by a strictly nearer hit; its old entry is
            // then taken out so the new one can be sorted in.
            if (!(hit.distance < buffer_[i].distance)) return;
            std::move(buffer_.begin() + std::ptrdiff_t(i) + 1, buffer_.begin() + std::ptrdiff_t(count_),
                      buffer_.begin() + std::ptrdiff_t(i));
            --count_;
            break;
        }
        size_t at = count_;
        while (at > 0 && hit.distance < buffer_[at - 1].distance) --at;
        // An empty buffer always ends here, so the size minus 1 below cannot wrap round.
        if (at >= buffer_.size()) return;
        const size_t kept = std::min(count_, buffer_.size() - 1);  // the farthest falls off a full buffer
        std::move_backward(buffer_.begin() + std::ptrdiff_t(at), buffer_.begin() + std::ptrdiff_t(kept),
                           buffer_.begin() + std::ptrdiff_t(kept) + 1);
        buffer_[at] = hit;
        count_ = kept + 1;
    }
    int32_t Count() const { return static_cast<int32_t>(count_); }

private:
    std::span<RaycastHit2D> buffer_;
    size_t count_ = 0;
};

struct Filter {
    int32_t layerMask;
    bool hitTriggers;

    Collider2D* Accept(const b2Fixture& fixture) const {
        Collider2D* collider = PhysicsWorld2D::ColliderOf(fixture);
        if (collider == nullptr) return nullptr;
        const int layer = collider->gameObject()->Layer();
        // The range is tested first because a shift by a negative count or by 32 and more is
        // undefined. Layer 3 passes when the mask contains 1 << 3 = 8.
        if (layer < 0 || layer > 31 || (static_cast<uint32_t>(layerMask) & (1u << layer)) == 0) return nullptr;
        if (collider->IsTrigger() && !hitTriggers) return nullptr;
        return collider;
    }
};

b2Vec2 ToB2(const Vector2& v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

template <class Fn>
class QueryCallback : public b2QueryCallback {
public:
    explicit QueryCallback(Fn fn) : fn_(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        fn_(*fixture);
        return true;
    }

private:
    Fn fn_;
};

// Box2D matches bounding boxes here, and its boxes are padded, so the function passed in must
// still test the exact shape.
template <class Fn>
void QueryBox(const b2AABB& box, Fn fn) {
    QueryCallback<Fn> callback(std::move(fn));
    PhysicsWorld2D::Instance().World().QueryAABB(&callback, box);
}

class RayCallback : public b2RayCastCallback {
public:
    RayCallback(const Filter& filter, HitCollector& hits, float distance)
        : filter_(filter), hits_(hits), distance_(distance) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* collider = filter_.Accept(*fixture);
        // A return of -1 makes Box2D ignore this fixture and go on with the ray unshortened.
        if (collider == nullptr) return -1.0f;
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = hit.centroid = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        hit.distance = fraction * distance_;
        hits_.Add(hit);
        return 1.0f;  // keep going: every hit is wanted
    }

private:
    // Both references point into the running cast, so the callback must not outlive it.
    const Filter& filter_;
    HitCollector& hits_;
    float distance_;
};

// Separation of the fixture's core from the circle's centre, with the nearest core point.
float CoreSeparation(const b2Fixture& fixture, const b2DistanceProxy& circle, const b2Vec2& center, b2Vec2& nearest) {
    b2DistanceInput input;
    input.proxyA.Set(fixture.GetShape(), 0);
    input.proxyB = circle;
    input.transformA = fixture.GetBody()->GetTransform();
    input.transformB.Set(center, 0.0f);
    // Without radii the distance runs from the bare shape to the circle's centre and leaves out
    // the polygon skin; the caller compares it with the sum of the radii.
    input.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess, so the count must be zeroed for a fresh
    // search.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    nearest = output.pointA;
    return output.distance;
}

float ClampDistance(float distance) {
    // std::clamp would hand NaN back unchanged, so it is turned into 0 first; infinity is cut to
    // the maximum.
    if (std::isnan(distance)) return 0.0f;
    return std::clamp(distance, 0.0f, Physics2D::kMaxCastDistance);
}

}  // namespace

// Two passes share one collector: shapes that hold the origin, then the ray itself. A collider
// found at distance 0 in the first pass keeps that hit, as nothing in the second can be nearer.
int32_t Physics2D::RaycastNonAlloc(const Vector2& origin, const Vector2& direction, std::span<RaycastHit2D> results,
                                   float distance, int32_t layerMask, bool hitTriggers) {
    PhysicsWorld2D::Instance().Sync();
    HitCollector hits(results);
    const Filter filter{layerMask, hitTriggers};
    const Vector2 dir = direction.Normalized();
    distance = ClampDistance(distance);
    const b2Vec2 start = ToB2(origin);
    // Box2D's ray tests skip shapes that hold the start.
    QueryBox(b2AABB{start, start}, [&](const b2Fixture& fixture) {
        Collider2D* collider = filter.Accept(fixture);
        if (collider == nullptr || !fixture.TestPoint(start)) return;
        // Distance and fraction keep their default of 0.
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = hit.centroid = origin;
        hit.normal = -dir;
        hits.Add(hit);
    });
    // A ray of no length (zero direction or distance) would fail Box2D's own check.
    if (dir.SqrMagnitude() > 0.0f && distance > 0.0f) {
        RayCallback callback(filter, hits, distance);
        PhysicsWorld2D::Instance().World().RayCast(&callback, start, ToB2(origin + dir * distance));
    }
    return hits.Count();
}

// Each candidate goes through up to three stages: an overlap test at the origin, Box2D's shape
// cast, and a refinement of the cast's result.
int32_t Physics2D::CircleCastNonAlloc(const Vector2& origin, float radius, const Vector2& direction,
                                      std::span<RaycastHit2D> results, float distance, int32_t layerMask,
                                      bool hitTriggers) {
    PhysicsWorld2D::Instance().Sync();
    HitCollector hits(results);
    const Filter filter{layerMask, hitTriggers};
    const Vector2 dir = direction.Normalized();
    distance = ClampDistance(distance);
    // The negated test sends a NaN radius down this path too.
    if (!(radius > 0.0f)) radius = DefaultContactOffset();
    const Vector2 end = origin + dir * distance;
    b2CircleShape circleShape;
    circleShape.m_radius = radius;
    b2DistanceProxy circle;
    circle.Set(&circleShape, 0);
    // The box covers the whole sweep with both end circles: from (0,0) to (4,0) with radius 1 it
    // spans (-1,-1) to (5,1).
    const b2AABB box{ToB2(Vector2::Min(origin, end) - Vector2(radius, radius)),
                     ToB2(Vector2::Max(origin, end) + Vector2(radius, radius))};
    QueryBox(box, [&](const b2Fixture& fixture) {
        Collider2D* collider = filter.Accept(fixture);
        if (collider == nullptr) return;
        // The core distance at which the two touch. For a circle collider of radius 2 and a cast
        // radius of 1 it is 3; for polygons and edges it is the cast radius alone.
        const float contact = PhysicsWorld2D::CoreRadius(fixture) + radius;
        b2Vec2 nearest(0.0f, 0.0f);
        float separation = CoreSeparation(fixture, circle, ToB2(origin), nearest);
        RaycastHit2D hit;
        hit.collider = collider;
        if (separation <= contact) {
            hit.centroid = origin;
            // At separation 0 the centre lies in the core itself and no surface point is nearest,
            // so the origin is reported.
            hit.point = separation > 0.0f ? FromB2(nearest) : origin;
            hit.normal = -dir;
            hits.Add(hit);
            return;
        }
        if (distance <= 0.0f || dir.SqrMagnitude() == 0.0f) return;
        b2ShapeCastInput input;
        input.proxyA.Set(fixture.GetShape(), 0);
        input.proxyB = circle;
        input.transformA = fixture.GetBody()->GetTransform();
        input.transformB.Set(ToB2(origin), 0.0f);
        // The translation is the full sweep, which makes lambda a fraction of the cast distance.
        input.translationB = ToB2(dir * distance);
        b2ShapeCastOutput output;
        if (!b2ShapeCast(&output, &input)) return;
        // Box2D stops within its slop of the skin; a few Newton steps on the core separation land on the contact.
        float lambda = output.lambda;
        Vector2 center = origin + dir * (distance * lambda);
        for (int i = 0; i < 4; ++i) {
            separation = CoreSeparation(fixture, circle, ToB2(center), nearest);
            const Vector2 normal = (center - FromB2(nearest)).Normalized();
            // How much the separation shrinks per unit of lambda. Heading straight at a wall with
            // distance 10, separation 0.52 and contact 0.5, approach is 10, so lambda grows by
            // 0.002, which moves the centre 0.02 forward.
            const float approach = -Vector2::Dot(dir, normal) * distance;
            // Stops when the motion no longer closes in on the shape, where the division below
            // would blow up or step the wrong way, or when the contact is met.
            if (!(approach > 1e-6f) || std::abs(separation - contact) < 1e-6f) break;
            lambda = std::clamp(lambda + (separation - contact) / approach, 0.0f, 1.0f);
            center = origin + dir * (distance * lambda);
        }
        // The loop can end just after moving the centre, so separation and nearest point are
        // measured again for the final position.
        separation = CoreSeparation(fixture, circle, ToB2(center), nearest);
        const Vector2 normal = separation > 0.0f ? (center - FromB2(nearest)).Normalized() : -dir;
        // A cast that only grazes past can end short of touching; more than 0.01 beyond the
        // contact counts as a miss.
        if (lambda > 1.0f || separation > contact + 0.01f) return;
        hit.centroid = center;
        hit.normal = normal;
        hit.point = center - normal * radius;
        hit.fraction = lambda;
        hit.distance = lambda * distance;
        hits.Add(hit);
    });
    return hits.Count();
}

}  // namespace Engine

#pragma once
#include <cstdint>
#include <limits>
#include <span>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// World settings and the step. The world is built on first use and again after an engine reset, with
// these settings back at their defaults.
class Physics {
public:
    static constexpr int32_t kIgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr int32_t kAllLayers = ~0;

    static Vector3 Gravity();  // = (0, -9.81, 0)
    static void SetGravity(const Vector3& gravity);

    // The 32 x 32 layer collision matrix, symmetric. Layers out of 0..31 are refused with an error logged.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Whether colliders of the two layers make contacts and trigger events.
    static bool LayersCollide(int layer1, int layer2) { return !GetIgnoreLayerCollision(layer1, layer2); }

    static bool QueriesHitTriggers();  // = true; what QueryTriggerInteraction::UseGlobal means
    static void SetQueriesHitTriggers(bool value);

    // One world step of dt seconds, with its contact and trigger events and the poses written back to the
    // scene nodes. The engine runs it in every fixed step with Time::FixedDeltaTime(); tests and benchmarks
    // may call it directly.
    static void Simulate(float dt);
    // Puts the scene nodes' poses into the world now (the step does this itself first).
    static void SyncTransforms();

    // ---- Queries (PhysicsQueries.cpp) ----
    // They see the scene nodes' current poses. A zero direction or a distance of 0 or less finds nothing but,
    // for sweeps, the shapes overlapping at the start. The non-allocating forms write one hit per collider (its
    // nearest) into the caller's buffer, at most its size, in no particular order (SortByDistance puts the
    // written ones in order), and answer the number written. A sweep reports a collider it overlaps at its
    // start at distance 0, point (0, 0, 0) and the normal opposite to the direction.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kDefaultContactOffset = 0.01f;
    // What a sweep of radius 0 or less uses instead.
    static float DefaultContactOffset() { return kDefaultContactOffset; }

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static int32_t RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                                   float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static int32_t SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                      std::span<RaycastHit> results, float maxDistance = kInfinity,
                                      int32_t layerMask = kDefaultRaycastLayers,
                                      QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static int32_t BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                   std::span<RaycastHit> results, const Quaternion& orientation = Quaternion::Identity(),
                                   float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // The colliders touching or inside the shape, each once, at most the buffer's size.
    static int32_t OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                         int32_t layerMask = kAllLayers,
                                         QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static int32_t OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                      std::span<Ref<Collider>> results,
                                      const Quaternion& orientation = Quaternion::Identity(),
                                      int32_t layerMask = kAllLayers,
                                      QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // Whether any collider touches or is inside the box.
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::Identity(), int32_t layerMask = kAllLayers,
                         QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // The capsule runs between the centres of its end spheres.
    static int32_t OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                          std::span<Ref<Collider>> results, int32_t layerMask = kAllLayers,
                                          QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine

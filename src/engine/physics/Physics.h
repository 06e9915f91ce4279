#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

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
};

}  // namespace Engine

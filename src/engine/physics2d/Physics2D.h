#pragma once
#include <cstdint>
#include <span>

#include "engine/math/Vector2.h"
#include "engine/physics2d/RaycastHit2D.h"

namespace Engine {

// Queries over the enabled 2D colliders, in the XY plane. Each fills the caller's buffer from index 0 with at
// most one hit per collider, nearest first, keeps the nearest when there are more hits than room, and returns
// the count. A cast that starts inside a collider hits it at distance 0 (normal against the direction).
// Colliders are matched on their object's layer (bit `layer` of layerMask) and, for triggers, on hitTriggers.
class Physics2D {
public:
    static constexpr int32_t kAllLayers = -1;
    // Longer casts are cut to this (world units).
    static constexpr float kMaxCastDistance = 1.0e6f;

    // The skin the engine keeps round shapes; circle casts use it for a radius of 0 or less.
    static float DefaultContactOffset() { return 0.01f; }

    static int32_t RaycastNonAlloc(const Vector2& origin, const Vector2& direction, std::span<RaycastHit2D> results,
                                   float distance = kMaxCastDistance, int32_t layerMask = kAllLayers,
                                   bool hitTriggers = true);
    static int32_t CircleCastNonAlloc(const Vector2& origin, float radius, const Vector2& direction,
                                      std::span<RaycastHit2D> results, float distance = kMaxCastDistance,
                                      int32_t layerMask = kAllLayers, bool hitTriggers = true);
};

}  // namespace Engine

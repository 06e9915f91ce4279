#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quilo::Raycasting2D {

// Editor-set; every field starts at zero. There is no trigger setting in 2D.
struct Raycast2DSettings {
    Engine::Vector3 from;       // local space
    Engine::Vector2 direction;  // local space
    float distance = 0.0f;      // world units
    int32_t maxHits = 0;        // length of the hit buffer
    int32_t layerMask = 0;

    Raycast2DSettings Clone() const { return *this; }
};

struct Circlecast2DSettings {
    Engine::Vector3 from;
    Engine::Vector2 direction;
    float distance = 0.0f;
    float radius = 0.0f;  // 0 or less: the 2D default contact offset
    int32_t maxHits = 0;
    int32_t layerMask = 0;

    Circlecast2DSettings Clone() const { return *this; }
};

}  // namespace Quilo::Raycasting2D

#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace Quilo::Raycasting {

// Editor-set; every field starts at zero.
struct RaycastSettings {
    Engine::Vector3 from;       // local space
    Engine::Vector3 direction;  // local space, any length
    float distance = 0.0f;      // world units, at least 0
    int32_t maxHits = 0;        // length of the hit buffer
    int32_t layerMask = 0;
    Engine::QueryTriggerInteraction querryTriggers = Engine::QueryTriggerInteraction::UseGlobal;

    RaycastSettings Clone() const { return *this; }
};

struct SpherecastSettings {
    Engine::Vector3 from;
    Engine::Vector3 direction;
    float distance = 0.0f;
    float radius = 0.0f;  // at least 0.001
    int32_t maxHits = 0;
    int32_t layerMask = 0;
    Engine::QueryTriggerInteraction querryTriggers = Engine::QueryTriggerInteraction::UseGlobal;

    SpherecastSettings Clone() const { return *this; }
};

struct BoxcastSettings {
    Engine::Vector3 from;
    Engine::Vector3 direction;
    Engine::Vector2 extents;  // half extents on X and Y; the Z half extent is their mean
    float distance = 0.0f;
    int32_t maxHits = 0;
    int32_t layerMask = 0;
    Engine::QueryTriggerInteraction querryTriggers = Engine::QueryTriggerInteraction::UseGlobal;

    BoxcastSettings Clone() const { return *this; }
};

// Editor-only drawing settings of a caster; nothing in the running game reads them.
struct CasterGizmos {
    bool m_drawUnselected = false;
    Engine::Color m_gizmoRayColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color m_gizmoContactColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    float m_gizmoContactSize = 0.01f;  // at least 0.01
};

}  // namespace Quilo::Raycasting

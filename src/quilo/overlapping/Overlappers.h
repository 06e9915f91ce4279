#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "quilo/overlapping/Overlapper.h"

namespace Quilo::Overlapping {

// Editor-set; every field starts at zero.
struct SphereOverlapperSettings {
    Engine::Vector3 from;  // local space
    float radius = 0.0f;   // at least 0.001
    int32_t maxHits = 0;   // length of the collider buffer
    int32_t layerMask = 0;
    Engine::QueryTriggerInteraction querryTriggers = Engine::QueryTriggerInteraction::UseGlobal;

    SphereOverlapperSettings Clone() const { return *this; }
};

struct CapsuleOverlapSettings {
    Engine::Vector3 from;          // world space
    Engine::Quaternion rotation;   // world space; the axis is rotation x forward
    float length = 0.0f;           // between the end centres, at least 0
    float radius = 0.0f;           // at least 0.001
    int32_t maxHits = 0;
    int32_t layerMask = 0;
    Engine::QueryTriggerInteraction querryTriggers = Engine::QueryTriggerInteraction::UseGlobal;

    CapsuleOverlapSettings Clone() const { return *this; }
};

// Editor-only drawing settings; nothing in the running game reads them.
struct OverlapperGizmos {
    bool m_drawUnselected = false;
    Engine::Color m_gizmoOverlapColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color m_gizmoContactColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    float m_gizmoContactSize = 0.01f;  // at least 0.01
};

// A sphere at `from` in the object's space, its radius scaled by the largest component of the object's scale.
class SphereOverlapper : public Overlapper {
public:
    int32_t maxOverlapCount() const override { return m_settings.maxHits; }

    SphereOverlapperSettings m_settings;
    OverlapperGizmos m_gizmos;

protected:
    int32_t OverlapCommand(const Engine::Matrix4x4& localToWorld) override;
};

// A capsule placed by its world-space settings alone: it stays put when its object moves.
class CapsuleOverlapper : public Overlapper {
public:
    int32_t maxOverlapCount() const override { return m_settings.maxHits; }
    float overlapLength() const { return m_settings.length; }
    void SetOverlapLength(float value) { m_settings.length = value; }

    CapsuleOverlapSettings m_settings;
    OverlapperGizmos m_gizmos;

protected:
    int32_t OverlapCommand(const Engine::Matrix4x4& localToWorld) override;
};

}  // namespace Quilo::Overlapping

/*
 * Each late update looks for ground under the parent and fits the shadow to it. The result of a
 * downward ray switches the renderer, and a hit then places this node along the surface normal.
 */
#include "content/models/GroundShadow.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"

namespace Content::Models {

using Engine::Vector3;

void GroundShadow::LateUpdate() {
    auto* parent = transform()->Parent();
    auto* renderer = m_renderer.Get();
    if (!parent || !renderer) return;
    constexpr float kAbove = 1.0f;  // m: starts above the parent, so a parent sunk into the road still finds it
    Engine::RaycastHit hit;
    // The ray starts kAbove higher, so its length grows by the same amount: a reach of 3 m casts 4
    // m.
    const bool grounded = Engine::Physics::Raycast(parent->Position() + kAbove * Vector3::Up(), Vector3::Down(), hit,
                                                   m_reach + kAbove, m_groundMask,
                                                   Engine::QueryTriggerInteraction::Ignore);
    if (renderer->Enabled() != grounded) renderer->SetEnabled(grounded);
    if (!grounded) return;
    Vector3 heading = parent->Forward();
    heading.y = 0.0f;
    // A parent pointing straight up or down has no horizontal heading left to look along.
    if (heading.SqrMagnitude() < 1e-6f) heading = Vector3::Forward();
    // The right-hand rotation applies first: turn to the heading, then tilt onto the slope.
    const Engine::Quaternion rotation =
        Engine::Quaternion::FromToRotation(Vector3::Up(), hit.normal) * Engine::Quaternion::LookRotation(heading);
    transform()->SetPositionAndRotation(hit.point + m_lift * hit.normal, rotation);
}

}  // namespace Content::Models

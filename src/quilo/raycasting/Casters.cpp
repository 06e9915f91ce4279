/*
 * Turns the settings of each 3D caster into one physics query that writes into the caster's own
 * hit buffer. A cast first places its local origin and direction in world space through the shared
 * base, then queries with them and returns the hit count. The placed values stay stored, so the
 * world-space getters answer for the latest cast and not for settings changed since.
 */
#include "quilo/raycasting/Casters.h"

#include <algorithm>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

namespace Quilo::Raycasting {

using Engine::Physics;

int32_t Raycaster::CastCommand(const Engine::Matrix4x4& localToWorld) {
    PlaceCast(localToWorld);
    return Physics::RaycastNonAlloc(m_castOriginWorldSpace, m_castDirectionWorldSpace, std::span(m_hits),
                                    m_settings.distance, m_settings.layerMask, m_settings.querryTriggers);
}

void SphereCaster::SetCastRadius(float value) { m_settings.radius = std::max(value, Physics::DefaultContactOffset()); }

int32_t SphereCaster::CastCommand(const Engine::Matrix4x4& localToWorld) {
    PlaceCast(localToWorld);
    // The settings field can be filled without the setter and its lower bound, so a radius of zero
    // or less is replaced here too.
    float radius = m_settings.radius > 0.0f ? m_settings.radius : Physics::DefaultContactOffset();
    return Physics::SphereCastNonAlloc(m_castOriginWorldSpace, radius, m_castDirectionWorldSpace, std::span(m_hits),
                                       m_settings.distance, m_settings.layerMask, m_settings.querryTriggers);
}

int32_t BoxCaster::CastCommand(const Engine::Matrix4x4& localToWorld) {
    PlaceCast(localToWorld);
    const Engine::Vector2 e = m_settings.extents;
    // Extents (1, 3) give half extents (1, 3, 2).
    const Engine::Vector3 halfExtents(e.x, e.y, (e.x + e.y) / 2.0f);
    return Physics::BoxCastNonAlloc(m_castOriginWorldSpace, halfExtents, m_castDirectionWorldSpace, std::span(m_hits),
                                    Engine::Quaternion::Identity(), m_settings.distance, m_settings.layerMask,
                                    m_settings.querryTriggers);
}

}  // namespace Quilo::Raycasting

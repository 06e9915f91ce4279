/*
 * Supplies the sphere and capsule queries, which write into the base class's buffer and return the
 * hit count. The sphere follows the object's matrix and scale, while the capsule uses neither.
 */
#include "quilo/overlapping/Overlappers.h"

#include <algorithm>
#include <span>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace Quilo::Overlapping {

using Engine::Physics;

int32_t SphereOverlapper::OverlapCommand(const Engine::Matrix4x4& localToWorld) {
    const Engine::Vector3 center = localToWorld.MultiplyPoint3x4(m_settings.from);
    const Engine::Vector3 scale = transform()->LossyScale();
    // A sphere cannot be stretched, so one axis decides: radius 0.5 at scale (1, 2, 3) gives 1.5.
    const float radius = m_settings.radius * std::max({scale.x, scale.y, scale.z});
    return Physics::OverlapSphereNonAlloc(center, radius, std::span(m_colliders), m_settings.layerMask,
                                          m_settings.querryTriggers);
}

int32_t CapsuleOverlapper::OverlapCommand(const Engine::Matrix4x4& /*localToWorld*/) {
    const Engine::Vector3 axis = m_settings.rotation * Engine::Vector3::Forward();
    // Half the length lies on each side of the centre: length 2 and radius 0.5 make a capsule 3
    // long overall.
    const Engine::Vector3 h = axis * (m_settings.length * 0.5f);
    return Physics::OverlapCapsuleNonAlloc(m_settings.from - h, m_settings.from + h, m_settings.radius,
                                           std::span(m_colliders), m_settings.layerMask, m_settings.querryTriggers);
}

}  // namespace Quilo::Overlapping

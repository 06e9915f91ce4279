/*
 * Issues the 2D ray and circle queries. Both take origin and direction from the shared PlaceCast,
 * which drops Z after applying the matrix, and write into the hit buffer, whose length limits the
 * hits.
 */
#include "quilo/raycasting2d/Casters2D.h"

#include <span>

#include "engine/physics2d/Physics2D.h"

namespace Quilo::Raycasting2D {

using Engine::Physics2D;

int32_t Raycaster2D::CastCommand(const Engine::Matrix4x4& castMatrix) {
    Engine::Vector2 origin, dir;
    PlaceCast(castMatrix, origin, dir);
    return Physics2D::RaycastNonAlloc(origin, dir, std::span(m_hits), m_settings.distance, m_settings.layerMask);
}

int32_t Circlecaster2D::CastCommand(const Engine::Matrix4x4& castMatrix) {
    Engine::Vector2 origin, dir;
    PlaceCast(castMatrix, origin, dir);
    // The radius starts at zero, so an unset one gets the contact offset.
    const float radius = m_settings.radius > 0.0f ? m_settings.radius : Physics2D::DefaultContactOffset();
    return Physics2D::CircleCastNonAlloc(origin, radius, dir, std::span(m_hits), m_settings.distance,
                                         m_settings.layerMask);
}

}  // namespace Quilo::Raycasting2D

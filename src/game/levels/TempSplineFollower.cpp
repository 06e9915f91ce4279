/*
 * Puts the object on the path and turns it along the path's direction; the moves work out their
 * starting distance from the object's current position, so no progress is stored.
 */
#include "game/levels/TempSplineFollower.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/spline/VertexPath.h"

namespace Game::Scripts::Levels {

void TempSplineFollower::SetToZero() { Place(0.0f + 1.0f, false); }

void TempSplineFollower::Move() {
    if (!m_path) return;
    Place(m_path->GetClosestDistanceAlongPath(transform()->Position()).distance + 1.0f, false);
}

// From a closest distance of 12.5 this goes to 11.5 and faces against the path, while Move goes to
// 13.5 and faces along it.
void TempSplineFollower::MoveBack() {
    if (!m_path) return;
    Place(m_path->GetClosestDistanceAlongPath(transform()->Position()).distance - 1.0f, true);
}

void TempSplineFollower::Place(float distance, bool backwards) {
    if (!m_path) return;
    const Engine::PathPoint point = m_path->GetPathPointAtDistance(distance);
    transform()->SetPosition(point.position);
    transform()->SetRotation(Engine::Quaternion::LookRotation(backwards ? -point.direction : point.direction));
    Engine::Log::Info(std::to_string(distance), this);
}

}  // namespace Game::Scripts::Levels

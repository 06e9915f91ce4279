/*
 * Routes an object's despawn request to the spawner it was given, naming itself by the game
 * object's instance ID.
 */
#include "game/levels/powerups/RoadObject.h"

#include "engine/core/GameObject.h"
#include "game/levels/powerups/RoadObjectSpawner.h"

namespace Game::Scripts::Levels {

void RoadObject::SetSpawner(RoadObjectSpawner* spawner) { m_spawner = spawner; }

bool RoadObject::Despawn() {
    if (!m_spawner) return false;
    return m_spawner->Despawn(gameObject()->GetInstanceID());
}

}  // namespace Game::Scripts::Levels

/*
 * Passes the despawn request to the object's spawner by instance ID; without a spawner it returns
 * false.
 */
#include "game/powerups/RoadObject.h"

#include "engine/core/GameObject.h"
#include "game/powerups/RoadObjectSpawner.h"

namespace Game::Scripts::Powerups {

bool RoadObject::Despawn() {
    if (!m_spawner) return false;
    return m_spawner->Despawn(gameObject()->GetInstanceID());
}

}  // namespace Game::Scripts::Powerups

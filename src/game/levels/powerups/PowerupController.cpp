/*
 * Keeps road objects around the player as it moves along the path. Update reads the player's path
 * distance, tries one spawn when the player has left the distance window, and then checks a
 * limited part of the object list for distant entries. The list keeps the id of each spawn, which
 * the spawner needs to despawn it, and the scan position carries over between frames.
 */
#include "game/levels/powerups/PowerupController.h"

#include "engine/core/Time.h"
#include "engine/spline/VertexPath.h"
#include "game/levels/powerups/RoadObject.h"
#include "game/levels/powerups/RoadObjectSpawner.h"
#include "game/traffic/TrafficController.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/PlayerController.h"

namespace Game::Scripts::Levels {

void PowerupController::Update() {
    // A successful spawn pauses both spawning and despawning for this delay; 0 disables the pause.
    if (m_delayBetweenSpawns > 0.0f && Engine::Time::TimeAsDouble() < m_lastSpawnTimestamp + m_delayBetweenSpawns)
        return;
    Vehicles::PlayerController* player = m_playerController.Get();
    Vehicles::ISplinePlayerVehicle* bike = player ? player->vehicle() : nullptr;
    if (!bike) return;
    float distance = bike->closestPoint().distance;
    if (!m_forceNoSpawning) UpdateSpawning(distance);
    if (!m_forceNoDespawning) {
        Engine::VertexPath* path = bike->path();
        UpdateDespawning(distance, path ? path->Length() : 0.0f);
    }
}

void PowerupController::UpdateSpawning(float distance) {
    float spawnAt;
    // Leaving the window backwards spawns behind, forwards ahead. With a window of 0 to 200 and
    // the player at 210, the defaults place the object at 410 and move the window to 110 to 310.
    if (distance < m_distanceBounds.x)
        spawnAt = distance - m_spawnRadius;
    else if (distance > m_distanceBounds.y)
        spawnAt = distance + m_spawnRadius;
    else
        return;
    // A failed spawn still moves the window.
    m_distanceBounds = {distance - m_deltaRadius, distance + m_deltaRadius};
    RoadObjectSpawner* spawner = m_roadObjectSpawner.Get();
    if (!spawner) return;
    int32_t instanceId = 0;
    RoadObject* object = nullptr;
    if (!spawner->Spawn(spawnAt, instanceId, object)) return;
    m_instantiatedObjects.Add({instanceId, object});
    m_lastSpawnTimestamp = Engine::Time::TimeAsDouble();
}

void PowerupController::UpdateDespawning(float distance, float pathLength) {
    using Traffic::TrafficController;
    int32_t examined = 0;
    // Continues where the last scan stopped, so the cost per frame stays bounded: 25 objects in
    // range take three scans at a limit of 10.
    int32_t position = m_despawnOffset;
    while (examined < m_despawnPerFrameLimit && position < m_instantiatedObjects.Count()) {
        ++examined;
        const InstantiatedObject& entry = m_instantiatedObjects[position];
        RoadObject* object = entry.object.Get();
        // An entry whose object is gone fails this test too and is removed like a distant one.
        if (object &&
            TrafficController::ClosestDistanceOnPath(object->pathDistance(), distance, pathLength) <= m_despawnRadius) {
            ++position;
            continue;
        }
        // The id must be read before RemoveAt, because entry refers to the slot that RemoveAt
        // refills.
        if (RoadObjectSpawner* spawner = m_roadObjectSpawner.Get()) spawner->Despawn(entry.instanceId);
        m_instantiatedObjects.RemoveAt(position);  // the last entry moves here and is examined next
    }
    // Restarts from the front once the end is reached, also when removals have shortened the list.
    m_despawnOffset = position >= m_instantiatedObjects.Count() ? 0 : position;
}

}  // namespace Game::Scripts::Levels

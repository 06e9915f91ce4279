#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "quilo/utils/UnorderedList.h"

namespace Game::Scripts::Vehicles {
class PlayerController;
}

namespace Game::Scripts::Levels {

class RoadObject;
class RoadObjectSpawner;

// A road object the controller spawned, with the id it was spawned under.
struct InstantiatedObject {
    int32_t instanceId = 0;
    Engine::Ref<RoadObject> object;
};

// Spawns road objects ahead of or behind the player as it leaves a window of path distance, and removes
// those that fall too far away along the looped road.
class PowerupController : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Vehicles::PlayerController> m_playerController;
    Engine::Ref<RoadObjectSpawner> m_roadObjectSpawner;
    float m_spawnRadius = 200.0f;          // path units ahead or behind where an object is placed
    float m_despawnRadius = 250.0f;        // an object further than this along the path is removed
    float m_deltaRadius = 100.0f;          // half-width of the window
    int32_t m_despawnPerFrameLimit = 10;   // objects examined per frame
    float m_delayBetweenSpawns = 0.5f;     // seconds of scaled time, at least 0
    bool m_forceNoSpawning = false;
    bool m_forceNoDespawning = false;
    Engine::Vector2 m_distanceBounds;      // lower and upper bound of the window

    const Quilo::UnorderedList<InstantiatedObject>& instantiatedObjects() const { return m_instantiatedObjects; }

    void Update() override;

private:
    void UpdateSpawning(float distance);
    void UpdateDespawning(float distance, float pathLength);

    Quilo::UnorderedList<InstantiatedObject> m_instantiatedObjects{4};
    double m_lastSpawnTimestamp = 0.0;  // scaled game time of the last successful spawn
    int32_t m_despawnOffset = 0;        // where the despawn scan continues
};

}  // namespace Game::Scripts::Levels

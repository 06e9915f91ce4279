#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Scripts::Levels {

class RoadObjectSpawner;

// Base of every pooled object placed on the road.
class RoadObject : public Engine::Behaviour {
public:
    float pathDistance() const { return m_pathDistance; }
    void SetPathDistance(float distance) { m_pathDistance = distance; }
    void SetSpawner(RoadObjectSpawner* spawner);

    // Back to the spawner's pool; false when it has no spawner or was not spawned.
    virtual bool Despawn();

private:
    float m_pathDistance = 0.0f;  // where it was placed
    Engine::Ref<RoadObjectSpawner> m_spawner;
};

}  // namespace Game::Scripts::Levels

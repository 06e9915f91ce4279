#pragma once
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class PathHolder;
}

namespace Game::Scripts::Traffic {
class RoadLayout;
}

namespace Game::Scripts::Levels {

class ProbabilityObjectList;
class RoadObject;

// Owns one pool of road objects per kind of its list and places pooled copies on a random lane of the road.
// The pools are built when it wakes: spawning only activates, moves and deactivates existing copies.
class RoadObjectSpawner : public Engine::Behaviour {
public:
    struct RoadObjectEntry {
        std::deque<Engine::Ref<RoadObject>> idle;
    };

    // Editor fields.
    Engine::Ref<ProbabilityObjectList> m_objects;
    Engine::Ref<Engine::PathHolder> m_path;     // the road
    Engine::Ref<Traffic::RoadLayout> m_layout;  // may be absent: objects then stay on the centre line
    int32_t m_poolCapacity = 4;                // copies per kind, at least 1

    // False when the weighted pick chose nothing or that kind's pool is empty (id 0, no object).
    bool Spawn(float pathDistance, int32_t& instanceId, RoadObject*& roadObject);
    // Whether the object was active; it goes back to its pool.
    bool Despawn(int32_t instanceId);
    bool IsSpawned(int32_t instanceId) const;
    std::vector<RoadObject*> activeObjects() const;

    void Awake() override;

private:
    struct ActiveInstance {
        size_t pool = 0;  // index in m_pools
        Engine::Ref<RoadObject> object;
    };

    void Place(RoadObject& object, float pathDistance) const;

    std::vector<RoadObjectEntry> m_pools;  // one per list entry
    std::vector<bool> m_hasPool;           // false for an entry without a road object
    std::unordered_map<int32_t, ActiveInstance> m_activeInstances;
};

}  // namespace Game::Scripts::Levels

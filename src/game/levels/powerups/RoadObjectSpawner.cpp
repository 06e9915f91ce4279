/*
 * Prebuilds pools of inactive road objects and lends them out by weighted pick. Awake fills one
 * queue per list entry; Spawn takes the front copy, activates it, records it under its instance ID
 * and hands it to Place; Despawn looks that ID up and returns the copy to the queue it came from.
 * The pool index must match the list index, and Awake has to run before Spawn can succeed.
 */
#include "game/levels/powerups/RoadObjectSpawner.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/spline/PathHolder.h"
#include "game/levels/powerups/ProbabilityObjectList.h"
#include "game/levels/powerups/RoadObject.h"
#include "game/traffic/RoadLayout.h"

namespace Game::Scripts::Levels {

void RoadObjectSpawner::Awake() {
    ProbabilityObjectList* objects = m_objects.Get();
    ENGINE_ASSERT(objects, "a road object spawner needs its probability list");
    if (!objects) return;
    int32_t capacity = std::max(1, m_poolCapacity);
    size_t count = static_cast<size_t>(objects->Count());
    m_pools.assign(count, RoadObjectEntry{});
    m_hasPool.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        const Engine::Template* tpl = (*objects)[static_cast<int32_t>(i)].Object;
        // An entry without a template keeps its empty pool, so later indexes still line up with
        // the list.
        if (!tpl) continue;
        for (int32_t k = 0; k < capacity; ++k) {
            Engine::GameObject* copy = tpl->Instantiate();
            RoadObject* roadObject = copy ? copy->GetComponent<RoadObject>() : nullptr;
            // A copy without a road object is destroyed and ends this kind; m_hasPool stays false
            // if it was the first one.
            if (!roadObject) {
                if (copy) Engine::Object::Destroy(copy);
                break;
            }
            roadObject->SetSpawner(this);
            copy->SetActive(false);
            m_pools[i].idle.emplace_back(roadObject);
            m_hasPool[i] = true;
        }
    }
    m_activeInstances.reserve(count * static_cast<size_t>(capacity));
}

bool RoadObjectSpawner::Spawn(float pathDistance, int32_t& instanceId, RoadObject*& roadObject) {
    instanceId = 0;
    roadObject = nullptr;
    ProbabilityObjectList* objects = m_objects.Get();
    ENGINE_ASSERT(objects, "a road object spawner needs its probability list");
    if (!objects) return false;
    float value = Engine::Random::Global().Range(0.0f, objects->TotalProbability());
    int32_t index = -1;
    if (!objects->FindIndex(value, index)) return false;
    auto slot = static_cast<size_t>(index);
    // The list may have grown since Awake, giving an index without a pool.
    if (slot >= m_pools.size() || !m_hasPool[slot]) return false;
    auto& idle = m_pools[slot].idle;
    if (idle.empty()) return false;
    RoadObject* object = idle.front().Get();
    // The copy leaves the queue before the check, so a destroyed one is dropped and not met again.
    idle.pop_front();
    ENGINE_ASSERT(object, "a pooled road object was destroyed while the spawner lives");
    if (!object) return false;

    object->gameObject()->SetActive(true);
    object->SetPathDistance(pathDistance);
    int32_t id = object->gameObject()->GetInstanceID();
    m_activeInstances[id] = ActiveInstance{slot, object};
    Place(*object, pathDistance);
    instanceId = id;
    roadObject = object;
    return true;
}

void RoadObjectSpawner::Place(RoadObject& object, float pathDistance) const {
    Engine::PathHolder* road = m_path.Get();
    ENGINE_ASSERT(road, "a road object spawner needs the road path");
    if (!road) return;
    Engine::PathPoint point = road->Path().GetPathPointAtDistance(pathDistance);
    Engine::Vector3 position = point.position;
    Engine::Vector3 facing = point.direction;
    Traffic::RoadLane lane;
    Traffic::RoadLayout* layout = m_layout.Get();
    // Without a layout or a lane the object keeps the centre position; on a reversed lane it is
    // turned to face against the path.
    if (layout && layout->GetRandomLane(lane)) {
        position = Traffic::SidewaysPosition(point, lane.offsetFromCenter);
        if (lane.reversed) facing = -facing;
    }
    object.transform()->SetPositionAndRotation(position, Engine::Quaternion::LookRotation(facing));
}

bool RoadObjectSpawner::Despawn(int32_t instanceId) {
    auto it = m_activeInstances.find(instanceId);
    if (it == m_activeInstances.end()) return false;
    // The entry is copied out before erase invalidates it, and erased before deactivation, so a
    // second Despawn of the same ID returns false and cannot queue the copy twice.
    ActiveInstance active = it->second;
    m_activeInstances.erase(it);
    m_pools[active.pool].idle.push_back(active.object);
    if (RoadObject* object = active.object.Get()) object->gameObject()->SetActive(false);
    return true;
}

bool RoadObjectSpawner::IsSpawned(int32_t instanceId) const {
    return m_activeInstances.contains(instanceId);
}

std::vector<RoadObject*> RoadObjectSpawner::activeObjects() const {
    std::vector<RoadObject*> out;
    out.reserve(m_activeInstances.size());
    for (const auto& [id, active] : m_activeInstances)
        if (RoadObject* object = active.object.Get()) out.push_back(object);
    return out;
}

}  // namespace Game::Scripts::Levels

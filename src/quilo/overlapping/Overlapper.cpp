/*
 * Runs the overlap query that a subclass supplies through OverlapCommand and records how many
 * buffer entries it filled. Awake sizes the buffer before any query, and the getters read what the
 * last Overlap left behind.
 */
#include "quilo/overlapping/Overlapper.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "quilo/raycasting/PhysicsUpdater.h"

namespace Quilo::Overlapping {

void Overlapper::Awake() {
    int32_t count = maxOverlapCount();
    if (count < 0) {
        Engine::Log::Warning(
            "Overlapper: maxHits " + std::to_string(count) + " is negative; the collider buffer stays empty", this);
        // Converted to size_t, a negative count would ask for an enormous buffer.
        count = 0;
    }
    m_colliders.assign(static_cast<size_t>(count), nullptr);
    LateAwake();
}

void Overlapper::OnEnable() { PhysicsUpdater::Instance()->Add(this); }

void Overlapper::OnDisable() {
    // Asks first, so that disabling does not reach for an updater that is already gone.
    if (PhysicsUpdater::HasInstance()) PhysicsUpdater::Instance()->Remove(this);
}

void Overlapper::Overlap() {
    int32_t count = OverlapCommand(transform()->LocalToWorldMatrix());
    ENGINE_ASSERT(count >= 0 && static_cast<size_t>(count) <= m_colliders.size(), "a query fills at most the buffer");
    // Keeps the count within the buffer whatever the query returns, so GetCollider need only
    // compare an index with the count.
    m_overlapCount = std::clamp(count, 0, static_cast<int32_t>(m_colliders.size()));
    m_lastOverlapTime = Engine::Time::TimeAsDouble();
}

Engine::Collider* Overlapper::GetCollider(int32_t index) const {
    if (index < 0 || index >= m_overlapCount) return nullptr;
    return m_colliders[static_cast<size_t>(index)].Get();
}

Engine::Collider* Overlapper::GetColliderUnsafe(int32_t index) const {
    ENGINE_ASSERT(index >= 0 && static_cast<size_t>(index) < m_colliders.size(), "the index lies in the buffer");
    if (index < 0 || static_cast<size_t>(index) >= m_colliders.size()) return nullptr;
    // Overlap does not clear the slots beyond its count, so they may hold colliders of an earlier
    // query.
    return m_colliders[static_cast<size_t>(index)].Get();
}

bool Overlapper::isOverlappedThisFrame() const {
    // The stamp is compared with the clock of the pass that runs the query: a stamp of 4.98 at a
    // fixed time of 5.00 belongs to an earlier step.
    if (m_updateType == Shared::UpdateType::PhysicsStep)
        return m_lastOverlapTime >= Engine::Time::FixedTimeAsDouble();
    return m_lastOverlapTime >= Engine::Time::TimeAsDouble();
}

}  // namespace Quilo::Overlapping

/*
 * Runs a subclass's physics query, keeps its hits and shows them to registered checks in rising
 * order. Cast fills the buffer, optionally sorts it and stamps the time; CallChecks is a separate
 * step that reads what the last Cast left. Checks are held by plain pointers and not deleted here,
 * so one must be removed before it is destroyed.
 */
#include "quilo/raycasting/Caster.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "quilo/raycasting/PhysicsUpdater.h"
#include "quilo/utils/ArrayUtils.h"

namespace Quilo::Raycasting {

namespace {
// Has static storage, so that GetHitUnsafe can return a reference for an index outside the buffer.
const Engine::RaycastHit kEmptyHit{};
}

void Caster::Awake() {
    int32_t count = maxHitCount();
    if (count < 0) {
        Engine::Log::Warning("Caster: maxHits " + std::to_string(count) + " is negative; the hit buffer stays empty",
                             this);
        count = 0;
    }
    m_hits.assign(static_cast<size_t>(count), Engine::RaycastHit{});
    LateAwake();
}

void Caster::OnEnable() { PhysicsUpdater::Instance()->Add(this); }

void Caster::OnDisable() {
    if (PhysicsUpdater::HasInstance()) PhysicsUpdater::Instance()->Remove(this);
}

void Caster::Cast() {
    int32_t count = CastCommand(transform()->LocalToWorldMatrix());
    ENGINE_ASSERT(count >= 0 && static_cast<size_t>(count) <= m_hits.size(), "a query fills at most the buffer");
    m_hitCount = std::clamp(count, 0, static_cast<int32_t>(m_hits.size()));
    // Sorts only the entries of this cast, with an inclusive last index. For distances 7, 2 and 5,
    // GetHit(0) then returns the hit at 2.
    if (m_hitCount > 1 && m_sortByDistance) Shared::ArrayUtils::QuickSort(m_hits, 0, m_hitCount - 1, m_comparer);
    m_lastCastTime = Engine::Time::TimeAsDouble();
}

void Caster::CallChecks() {
    // Walks by key, so a check that adds or removes checks does not break the walk.
    for (auto it = m_checks.begin(); it != m_checks.end();) {
        // Copied before the call, since the check may erase its own entry. With orders 1, 3 and 5,
        // a check of order 1 that removes 3 is followed by 5.
        const int32_t order = it->first;
        // The span covers the whole buffer, so a check has to heed the count. Returning false
        // skips the checks of higher order.
        if (!it->second->Execute(m_hitCount, std::span<const Engine::RaycastHit>(m_hits))) break;
        it = m_checks.upper_bound(order);
    }
}

void Caster::AddCheck(IRaycastCheck* check) {
    if (!check) return;
    auto [it, added] = m_checks.try_emplace(check->order(), check);
    if (!added && it->second != check)
        Engine::Log::Warning("Caster: a check of order " + std::to_string(check->order()) +
                                 " is already added; the new check is dropped",
                             this);
}

void Caster::RemoveCheck(IRaycastCheck* check) {
    // The order is read again here, so it must not change while the check is added.
    if (check) m_checks.erase(check->order());
}

Engine::RaycastHit Caster::GetHit(int32_t index) const {
    if (index < 0 || index >= m_hitCount) return {};
    return m_hits[static_cast<size_t>(index)];
}

const Engine::RaycastHit& Caster::GetHitUnsafe(int32_t index) const {
    ENGINE_ASSERT(index >= 0 && static_cast<size_t>(index) < m_hits.size(), "the index lies in the hit buffer");
    if (index < 0 || static_cast<size_t>(index) >= m_hits.size()) return kEmptyHit;
    // The reference points into the buffer, so a later cast can overwrite the hit; copy it to keep
    // it.
    return m_hits[static_cast<size_t>(index)];
}

bool Caster::isCastedThisFrame() const {
    if (m_updateType == Shared::UpdateType::PhysicsStep)
        return m_lastCastTime >= Engine::Time::FixedTimeAsDouble();
    return m_lastCastTime >= Engine::Time::TimeAsDouble();
}

}  // namespace Quilo::Raycasting

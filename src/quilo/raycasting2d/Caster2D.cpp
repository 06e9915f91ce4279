/*
 * Runs the cycle of a 2D caster: Awake sizes the hit buffer, then the engine pass chosen by the
 * update type casts and hands the hits to the checks. The derived caster fills the buffer in
 * CastCommand, and m_hitCount tells how much of it belongs to the latest cast. Cast and CallChecks
 * can also be called separately; the checks then get the hits of the latest Cast.
 */
#include "quilo/raycasting2d/Caster2D.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Quaternion.h"
#include "quilo/utils/ArrayUtils.h"

namespace Quilo::Raycasting2D {

void Caster2D::Awake() {
    int32_t count = maxHitCount();
    if (count < 0) {
        Engine::Log::Warning("Caster2D: maxHits " + std::to_string(count) + " is negative; the hit buffer stays empty",
                             this);
        // Converted to size_t, a negative count would ask for a huge buffer.
        count = 0;
    }
    m_hits.assign(static_cast<size_t>(count), Engine::RaycastHit2D{});
    LateAwake();
}

void Caster2D::Update() { CastAndCheck(Shared::UpdateType::PerFrame); }
void Caster2D::LateUpdate() { CastAndCheck(Shared::UpdateType::AfterFrame); }
void Caster2D::FixedUpdate() { CastAndCheck(Shared::UpdateType::PhysicsStep); }

void Caster2D::CastAndCheck(Shared::UpdateType pass) {
    // The engine calls all three passes and this lets one through. With None, casting is left to
    // explicit calls of Cast.
    if (m_updateType != pass) return;
    Cast();
    CallChecks();
}

void Caster2D::Cast() {
    const Engine::Transform* t = transform();
    // A caster turned 90 degrees about Z, with local origin (2, 0, 0) and scale 3, casts from 2
    // units above its position, not 6.
    const Engine::Matrix4x4 m = Engine::Matrix4x4::TRS(
        t->Position(), Engine::Quaternion::Euler(0.0f, 0.0f, t->EulerAngles().z), Engine::Vector3::One());
    int32_t count = CastCommand(m);
    ENGINE_ASSERT(count >= 0 && static_cast<size_t>(count) <= m_hits.size(), "a query fills at most the buffer");
    // Keeps the later indexing inside the buffer even if the assert does not stop the run.
    count = std::clamp(count, 0, static_cast<int32_t>(m_hits.size()));
    m_hitCount = count;
    // Only the filled part is sorted, since leftovers of an earlier cast may follow it. The right
    // bound is inclusive: 3 hits sort slots 0 to 2.
    if (m_hitCount > 1 && m_sortByDistance) Shared::ArrayUtils::QuickSort(m_hits, 0, m_hitCount - 1, m_comparer);
    m_lastCastTime = Engine::Time::TimeAsDouble();
}

void Caster2D::CallChecks() {
    // Walks by key, so a check that adds or removes checks does not break the walk.
    for (auto it = m_checks.begin(); it != m_checks.end();) {
        // Copied before the call, because a check that removes itself invalidates the iterator.
        // With orders -128, 0 and 5, the walk still goes from 0 to 5.
        const int32_t order = it->first;
        // The span covers the whole buffer, so a check must read no further than the count.
        if (!it->second->Execute(m_hitCount, std::span<const Engine::RaycastHit2D>(m_hits))) break;
        it = m_checks.upper_bound(order);
    }
}

void Caster2D::AddCheck(IRaycast2DCheck* check) {
    if (!check) return;
    // The order is the key here and again at removal, so it must not change while the check is
    // registered. Adding the same check twice changes nothing and logs nothing.
    auto [it, added] = m_checks.try_emplace(check->order(), check);
    if (!added && it->second != check)
        Engine::Log::Warning("Caster2D: a check of order " + std::to_string(check->order()) +
                                 " is already added; the new check is dropped",
                             this);
}

void Caster2D::RemoveCheck(IRaycast2DCheck* check) {
    if (check) m_checks.erase(check->order());
}

Engine::RaycastHit2D Caster2D::GetHit(int32_t index) const {
    if (index < 0 || index >= m_hitCount) return {};
    return m_hits[static_cast<size_t>(index)];
}

bool Caster2D::isCastedThisFrame() const {
    if (m_updateType == Shared::UpdateType::PhysicsStep) return m_lastCastTime >= Engine::Time::FixedTimeAsDouble();
    return m_lastCastTime >= Engine::Time::TimeAsDouble();
}

}  // namespace Quilo::Raycasting2D

#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "quilo/raycasting/IRaycastCheck.h"
#include "quilo/shared/UpdateType.h"

namespace Quilo::Raycasting {

// Orders hits by ascending distance (the sign of the difference).
struct SortByDistanceComparer {
    int32_t operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const {
        float d = a.distance - b.distance;
        return d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
    }
};

// A component that runs one non-allocating physics query from its own transform into a hit buffer made at
// creation (maxHitCount entries, never resized) and keeps the hits for others to read. The physics updater
// runs it in the pass its update type names while it is enabled; owners may also Cast() on demand.
class Caster : public Engine::Behaviour {
public:
    virtual float castDistance() const = 0;
    virtual void SetCastDistance(float value) = 0;
    virtual Engine::Vector3 castOrigin() const = 0;  // local space
    virtual void SetCastOrigin(const Engine::Vector3& value) = 0;
    virtual Engine::Vector3 castOriginWorldSpace() const = 0;  // of the last cast
    virtual Engine::Vector3 castDirection() const = 0;        // local space
    virtual void SetCastDirection(const Engine::Vector3& value) = 0;
    virtual Engine::Vector3 castDirectionWorldSpace() const = 0;  // of the last cast
    virtual int32_t maxHitCount() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void LateAwake() {}
    virtual void Initialize() {}

    void Cast();
    void CallChecks();
    // Checks are told apart by order alone: a check whose order is taken is not added (a warning is logged),
    // and removing a check removes the one of its order.
    void AddCheck(IRaycastCheck* check);
    void RemoveCheck(IRaycastCheck* check);

    // An empty hit outside 0 .. hitCount() - 1.
    Engine::RaycastHit GetHit(int32_t index) const;
    // No comparison with hitCount(): entries beyond it hold hits of earlier casts.
    const Engine::RaycastHit& GetHitUnsafe(int32_t index) const;

    bool isSortedByDistance() const { return m_sortByDistance; }
    int32_t hitCount() const { return m_hitCount; }
    bool isCastedThisFrame() const;
    // Change only while disabled: the updater's list is picked when enabling and left by the value current
    // at disabling.
    Shared::UpdateType castOptions() const { return m_updateType; }
    void SetCastOptions(Shared::UpdateType value) { m_updateType = value; }

    // Editor fields.
    Shared::UpdateType m_updateType = Shared::UpdateType::PhysicsStep;
    bool m_sortByDistance = false;

protected:
    virtual int32_t CastCommand(const Engine::Matrix4x4& localToWorld) = 0;

    std::vector<Engine::RaycastHit> m_hits;

private:
    std::map<int32_t, IRaycastCheck*> m_checks;  // by order
    double m_lastCastTime = 0.0;                 // seconds of game time
    int32_t m_hitCount = 0;
    SortByDistanceComparer m_comparer;
};

}  // namespace Quilo::Raycasting

#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "quilo/raycasting2d/IRaycast2DCheck.h"
#include "quilo/shared/UpdateType.h"

namespace Quilo::Raycasting2D {

// Orders 2D hits by ascending distance (the sign of the difference).
struct SortByDistance2DComparer {
    int32_t operator()(const Engine::RaycastHit2D& a, const Engine::RaycastHit2D& b) const {
        float d = a.distance - b.distance;
        return d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
    }
};

// A component that casts in the XY plane from its transform's position, turned only by its Z angle and never
// scaled, into a hit buffer made at creation (maxHitCount entries, never resized). Unlike the 3D casters it
// drives itself: it casts and runs its checks in the engine pass its update type names, while enabled.
class Caster2D : public Engine::Behaviour {
public:
    virtual Engine::Vector2 direction() const = 0;
    virtual void SetDirection(const Engine::Vector2& value) = 0;
    virtual float distance() const = 0;
    virtual void SetDistance(float value) = 0;
    virtual int32_t maxHitCount() const = 0;

    void Awake() override;
    virtual void LateAwake() {}
    virtual void Initialize() {}
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    void Cast();
    void CallChecks();
    // Checks are told apart by order alone: a check whose order is taken is not added (a warning is logged),
    // and removing a check removes the one of its order.
    void AddCheck(IRaycast2DCheck* check);
    void RemoveCheck(IRaycast2DCheck* check);
    // An empty hit outside 0 .. hitCount() - 1.
    Engine::RaycastHit2D GetHit(int32_t index) const;

    bool isSortedByDistance() const { return m_sortByDistance; }
    int32_t hitCount() const { return m_hitCount; }
    bool isCastedThisFrame() const;
    Shared::UpdateType castOptions() const { return m_updateType; }
    void SetCastOptions(Shared::UpdateType value) { m_updateType = value; }

    // Editor fields.
    Shared::UpdateType m_updateType = Shared::UpdateType::PhysicsStep;
    bool m_sortByDistance = false;

protected:
    virtual int32_t CastCommand(const Engine::Matrix4x4& castMatrix) = 0;

    std::vector<Engine::RaycastHit2D> m_hits;

private:
    void CastAndCheck(Shared::UpdateType pass);

    std::map<int32_t, IRaycast2DCheck*> m_checks;  // by order
    double m_lastCastTime = 0.0;                   // seconds of game time
    int32_t m_hitCount = 0;
    SortByDistance2DComparer m_comparer;
};

}  // namespace Quilo::Raycasting2D

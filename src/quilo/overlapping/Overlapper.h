#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "quilo/shared/UpdateType.h"

namespace Engine {
class Collider;
}

namespace Quilo::Overlapping {

// A component that asks the physics which colliders overlap a shape placed relative to it, into a buffer made
// at creation (maxOverlapCount entries, never resized). The physics updater runs it in the pass its update
// type names while it is enabled.
class Overlapper : public Engine::Behaviour {
public:
    virtual int32_t maxOverlapCount() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void LateAwake() {}
    virtual void Initialize() {}

    void Overlap();
    // Null outside 0 .. overlapCount() - 1.
    Engine::Collider* GetCollider(int32_t index) const;
    // No comparison with overlapCount(); the index must lie in the buffer.
    Engine::Collider* GetColliderUnsafe(int32_t index) const;

    int32_t overlapCount() const { return m_overlapCount; }
    bool isOverlappedThisFrame() const;
    // Change only while disabled (see Caster::castOptions).
    Shared::UpdateType overlapOptions() const { return m_updateType; }
    void SetOverlapOptions(Shared::UpdateType value) { m_updateType = value; }

    // Editor field.
    Shared::UpdateType m_updateType = Shared::UpdateType::PhysicsStep;

protected:
    virtual int32_t OverlapCommand(const Engine::Matrix4x4& localToWorld) = 0;

    std::vector<Engine::Ref<Engine::Collider>> m_colliders;

private:
    double m_lastOverlapTime = 0.0;  // seconds of game time
    int32_t m_overlapCount = 0;
};

}  // namespace Quilo::Overlapping

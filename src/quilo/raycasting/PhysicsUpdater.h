#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "quilo/shared/UpdateType.h"
#include "quilo/utils/UnorderedList.h"

namespace Quilo {

namespace Raycasting {
class Caster;
}
namespace Overlapping {
class Overlapper;
}

// Runs the enabled casters and overlappers in the pass their update type names: the per-frame pass, the
// after-frame pass or each physics step; casters first, then overlappers, in list order. Lives on a
// persistent object of its own, created on first use; a second updater destroys its object.
class PhysicsUpdater : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Quilo Physics Updater";

    static bool HasInstance();
    static PhysicsUpdater* Instance();

    void Add(Raycasting::Caster* caster);
    void Add(Overlapping::Overlapper* overlapper);
    // No duplicate check: a component added twice runs twice per pass.
    void AddTo(Raycasting::Caster* caster, Shared::UpdateType type);
    void AddTo(Overlapping::Overlapper* overlapper, Shared::UpdateType type);
    void Remove(Raycasting::Caster* caster);
    void Remove(Overlapping::Overlapper* overlapper);
    // Removes the first registration; the list's last entry takes its slot.
    void RemoveFrom(Raycasting::Caster* caster, Shared::UpdateType type);
    void RemoveFrom(Overlapping::Overlapper* overlapper, Shared::UpdateType type);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    using CasterList = UnorderedList<Raycasting::Caster*>;
    using OverlapperList = UnorderedList<Overlapping::Overlapper*>;
    static constexpr int32_t kListCapacity = 8;

    static CasterList* CastersOf(PhysicsUpdater& updater, Shared::UpdateType type);
    static OverlapperList* OverlappersOf(PhysicsUpdater& updater, Shared::UpdateType type);
    static void RunPass(CasterList& casters, OverlapperList& overlappers);

    static inline Engine::Ref<PhysicsUpdater> s_instance;

    CasterList m_updateCastersList{kListCapacity};
    CasterList m_lateUpdateCastersList{kListCapacity};
    CasterList m_fixedUpdateCastersList{kListCapacity};
    OverlapperList m_updateOverlappersList{kListCapacity};
    OverlapperList m_lateUpdateOverlappersList{kListCapacity};
    OverlapperList m_fixedUpdateOverlappersList{kListCapacity};
};

}  // namespace Quilo

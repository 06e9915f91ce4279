/*
 * Keeps a caster list and an overlapper list for each of three engine passes, and walks the
 * matching pair when the engine calls Update, LateUpdate or FixedUpdate. Components enter and
 * leave a list by their update type. One updater is shared through s_instance: Instance creates it
 * on demand, Awake claims the reference and OnDestroy gives it up.
 */
#include "quilo/raycasting/PhysicsUpdater.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "quilo/overlapping/Overlapper.h"
#include "quilo/raycasting/Caster.h"

namespace Quilo {

using Shared::UpdateType;

// Asks without side effects, while Instance creates the updater when there is none. Code that only
// wants to unregister can test this first.
bool PhysicsUpdater::HasInstance() { return static_cast<bool>(s_instance); }

PhysicsUpdater* PhysicsUpdater::Instance() {
    if (!HasInstance()) {
        auto* go = Engine::GameObject::Create(kObjectName);
        // The lists live in this component, so the object has to outlast a scene load for
        // registrations to be kept.
        Engine::Object::DontDestroyOnLoad(go);
        go->AddComponent<PhysicsUpdater>();  // its Awake sets s_instance
    }
    return s_instance.Get();
}

void PhysicsUpdater::Awake() {
    if (s_instance && s_instance.Get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
}

void PhysicsUpdater::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; the comparison keeps it from
    // clearing the reference to the updater in use.
    if (s_instance.Raw() == this) s_instance.Reset();
}

PhysicsUpdater::CasterList* PhysicsUpdater::CastersOf(PhysicsUpdater& updater, UpdateType type) {
    switch (type) {
        case UpdateType::PerFrame: return &updater.m_updateCastersList;
        case UpdateType::AfterFrame: return &updater.m_lateUpdateCastersList;
        case UpdateType::PhysicsStep: return &updater.m_fixedUpdateCastersList;
        // None, or a combined value such as 3, has no list, so the add or remove that asked does
        // nothing.
        default: return nullptr;
    }
}

PhysicsUpdater::OverlapperList* PhysicsUpdater::OverlappersOf(PhysicsUpdater& updater, UpdateType type) {
    switch (type) {
        case UpdateType::PerFrame: return &updater.m_updateOverlappersList;
        case UpdateType::AfterFrame: return &updater.m_lateUpdateOverlappersList;
        case UpdateType::PhysicsStep: return &updater.m_fixedUpdateOverlappersList;
        default: return nullptr;
    }
}

void PhysicsUpdater::Add(Raycasting::Caster* caster) { AddTo(caster, caster->castOptions()); }
void PhysicsUpdater::Add(Overlapping::Overlapper* overlapper) { AddTo(overlapper, overlapper->overlapOptions()); }
// Searches the list of the type the caster has now. To move a registered caster to another type,
// take it out with RemoveFrom and the old type, then use AddTo with the new one.
void PhysicsUpdater::Remove(Raycasting::Caster* caster) { RemoveFrom(caster, caster->castOptions()); }
void PhysicsUpdater::Remove(Overlapping::Overlapper* overlapper) {
    RemoveFrom(overlapper, overlapper->overlapOptions());
}

void PhysicsUpdater::AddTo(Raycasting::Caster* caster, UpdateType type) {
    if (auto* list = CastersOf(*this, type)) list->Add(caster);
}

void PhysicsUpdater::AddTo(Overlapping::Overlapper* overlapper, UpdateType type) {
    if (auto* list = OverlappersOf(*this, type)) list->Add(overlapper);
}

void PhysicsUpdater::RemoveFrom(Raycasting::Caster* caster, UpdateType type) {
    if (auto* list = CastersOf(*this, type)) list->Remove(caster);
}

void PhysicsUpdater::RemoveFrom(Overlapping::Overlapper* overlapper, UpdateType type) {
    if (auto* list = OverlappersOf(*this, type)) list->Remove(overlapper);
}

// The count is taken when a walk begins, and a removal during the walk shortens it: a component removed
// during the pass does not run, and the walk never reads a slot the removal emptied.
void PhysicsUpdater::RunPass(CasterList& casters, OverlapperList& overlappers) {
    const int32_t casterCount = casters.Count();
    // With 3 casters at the start, an addition raises Count to 4 but the bound stays 3; a removal
    // lowers the bound to 2.
    for (int32_t i = 0; i < std::min(casterCount, casters.Count()); ++i) casters[i]->Cast();
    // Read only after the casters have run, so an overlapper that a cast adds to this list still
    // runs in the same pass.
    const int32_t overlapperCount = overlappers.Count();
    for (int32_t i = 0; i < std::min(overlapperCount, overlappers.Count()); ++i) overlappers[i]->Overlap();
}

void PhysicsUpdater::Update() { RunPass(m_updateCastersList, m_updateOverlappersList); }
void PhysicsUpdater::LateUpdate() { RunPass(m_lateUpdateCastersList, m_lateUpdateOverlappersList); }
void PhysicsUpdater::FixedUpdate() { RunPass(m_fixedUpdateCastersList, m_fixedUpdateOverlappersList); }

}  // namespace Quilo

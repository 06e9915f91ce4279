#include "engine/core/Behaviour.h"

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/routines/RoutineRecord.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

Behaviour::~Behaviour() {
    ENGINE_ASSERT(routines_.empty(), "a behaviour's routines are stopped when it is destroyed");
    for (auto* r : routines_) r->hostRaw = nullptr;
    ENGINE_ASSERT(listSlot_ == kNotListed && !listPending_, "a freed behaviour is not in the update list");
}

bool Behaviour::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && enableCalled_ && gameObject()->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Application::OnBehaviourEnabledChanged(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }
void Behaviour::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(this, handle); }
void Behaviour::StopAllRoutines() { RoutineScheduler::StopAll(this); }

}  // namespace Engine

/*
 * Passes a behaviour's enable changes on to Application and its routine calls to RoutineScheduler.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

bool Behaviour::IsActiveAndEnabled() const {
    // enableCalled_ is still off during Awake and while a build scope delays it, so an enabled
    // behaviour reports false until then.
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

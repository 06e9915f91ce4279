/*
 * Gives custom waits the life token that guards plain references to them, and answers handle
 * queries through the scheduler.
 */
#include "engine/routines/Routine.h"

#include "engine/routines/RoutineScheduler.h"

namespace Engine {

std::shared_ptr<ObjectLife> YieldInstruction::Liveness() const {
    // A named owner takes precedence over the instruction's own life.
    if (ownerLife_) return ownerLife_;
    if (auto* obj = dynamic_cast<const Object*>(this)) return obj->Life();
    return nullptr;
}

void YieldInstruction::SetLivenessOwner(const Object* owner) { ownerLife_ = owner ? owner->Life() : nullptr; }

bool RoutineHandle::IsRunning() const { return RoutineScheduler::IsRunning(id_); }

}  // namespace Engine

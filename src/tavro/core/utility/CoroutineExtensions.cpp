/*
 * Stops started routines and attaches an action to a routine's end. OnComplete leaves the target
 * untouched and starts a second routine that waits on the target's handle; the routine handler
 * receives the action to call afterwards.
 */
#include "tavro/core/utility/CoroutineExtensions.h"

#include <memory>
#include <utility>

#include "tavro/core/services/CoroutineHandler.h"

namespace Tavro::Utility {

namespace {
class WaitForRoutine : public Engine::YieldInstruction {
public:
    explicit WaitForRoutine(Engine::RoutineHandle target) : target_(target) {}
    // True means wait on, so the waiting routine proceeds once the target's handle no longer
    // reports it as running.
    bool KeepWaiting() override { return target_.IsRunning(); }

private:
    Engine::RoutineHandle target_;
};
}  // namespace

void CoroutineExtensions::Kill(const Engine::RoutineHandle& handle) { CoroutineHandler::Stop(handle); }

Engine::RoutineHandle CoroutineExtensions::OnComplete(const Engine::RoutineHandle& target, Engine::Action<> complete,
                                                      bool bindOnScene) {
    return CoroutineHandler::Start(std::make_shared<WaitForRoutine>(target), std::move(complete), bindOnScene, false);
}

}  // namespace Tavro::Utility

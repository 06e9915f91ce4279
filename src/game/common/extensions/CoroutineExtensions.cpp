/*
 * Runs an action after a delay by wrapping it in a routine started on a given behaviour.
 */
#include "game/common/extensions/CoroutineExtensions.h"

#include <stdexcept>
#include <utility>

namespace Game::Scripts {

namespace {
// The action is taken by value because the coroutine outlives the call that creates it.
Engine::Routine DelayedCallRoutine(float time, Engine::Action<> action) {
    co_await Engine::WaitSeconds(time);
    action();
}
}  // namespace

Engine::RoutineHandle CoroutineExtensions::DelayedCall(Engine::Behaviour* component, float time,
                                                       Engine::Action<> action) {
    // Checked before the routine exists, so the caller gets the exception directly.
    if (!component) throw std::invalid_argument("DelayedCall: component is missing");
    if (!action) throw std::invalid_argument("DelayedCall: action is missing");
    return component->StartRoutine(DelayedCallRoutine(time, std::move(action)));
}

}  // namespace Game::Scripts

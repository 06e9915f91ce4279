#pragma once
#include "engine/core/Behaviour.h"
#include "engine/events/Action.h"
#include "engine/routines/Routine.h"

namespace Game::Scripts {

class CoroutineExtensions {
public:
    // Calls action once after time seconds of scaled game time, never during this call, as a routine on component
    // (stop it there with the handle). It ends without calling when the component's object is deactivated or
    // destroyed first. Throws std::invalid_argument for a missing component or action.
    static Engine::RoutineHandle DelayedCall(Engine::Behaviour* component, float time, Engine::Action<> action);
};

}  // namespace Game::Scripts

#pragma once
#include "engine/events/Action.h"
#include "engine/routines/Routine.h"

namespace Tavro::Utility {

// Shortcuts over the framework's routine hosts for started routines.
class CoroutineExtensions {
public:
    CoroutineExtensions() = delete;

    // Stops the routine on whichever host runs it.
    static void Kill(const Engine::RoutineHandle& handle);
    // Calls complete once after target has finished (on a later frame), from a routine on the scene host with
    // bindOnScene, else on the persistent one; returns that routine's handle.
    static Engine::RoutineHandle OnComplete(const Engine::RoutineHandle& target, Engine::Action<> complete,
                                            bool bindOnScene);
};

}  // namespace Tavro::Utility

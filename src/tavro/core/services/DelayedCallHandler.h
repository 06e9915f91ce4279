#pragma once
#include "engine/events/Action.h"
#include "engine/routines/Routine.h"

namespace Tavro {

// Calls an action later, once or repeatedly, on game (scaled) time or real time. The routine is bound to the
// current scene exactly when undestroyable is false. The first argument of Invoke and InvokeRepeating is
// ignored, so that the calls read the same from any object. Main thread only.
class DelayedCallHandler {
public:
    // A time shorter than the last frame's game time queues the callback for the next drain of the main-thread
    // queue (whatever realtime says) and gives an empty handle. An empty callback throws std::invalid_argument.
    static Engine::RoutineHandle Invoke(const void* any, Engine::Action<> callback, float time, bool realtime = false,
                                        bool undestroyable = false);
    // The first call after one period, then one per period. Throws std::invalid_argument for an empty callback
    // or a period of 0 or less.
    static Engine::RoutineHandle InvokeRepeating(const void* any, Engine::Action<> callback, float repeat_rate,
                                                 bool realtime = false, bool undestroyable = false);
    // After t seconds of real time.
    static Engine::RoutineHandle DelayedCall(Engine::Action<> callback, float t, bool undestroyable = true);
    // After t seconds of game time.
    static Engine::RoutineHandle DelayedCallScaled(Engine::Action<> callback, float t, bool undestroyable = true);
    static void StopDelayedCall(const Engine::RoutineHandle& handle);
};

}  // namespace Tavro

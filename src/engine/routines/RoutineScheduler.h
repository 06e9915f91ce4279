#pragma once
// Engine-internal: runs the routines and tasks of the frame loop. Game code uses Behaviour::StartRoutine and
// the waits of engine/routines/Routine.h.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/routines/Routine.h"

namespace Engine {

class Behaviour;

class RoutineScheduler {
public:
    static RoutineHandle Start(Behaviour* host, Routine routine);
    static void Stop(Behaviour* host, const RoutineHandle& handle);
    // Stops every routine of the host; costs only the host's own routines.
    static void StopAll(Behaviour* host);
    static bool IsRunning(uint64_t id);
    static size_t RunningCount();
    // Resumes every routine whose wait of this kind (NextFrame covers the time and predicate waits) is over.
    static void Pass(WaitKind pass);
    // Ends every routine and task, the suspended ones included (shutdown).
    static void EndAll();
    // EndAll, then back to the state of a new engine.
    static void Reset();
    static RoutineRecord* CreateTaskRecord(std::coroutine_handle<> root);
    // The records of the host's routines.
    static std::vector<RoutineRecord*>& HostRoutines(Behaviour* host);
};

}  // namespace Engine

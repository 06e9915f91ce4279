#pragma once
// Engine-internal: the scheduler's record of one coroutine chain. Only the scheduler and the frame loop include it.
#include <coroutine>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace Engine {

class Behaviour;

// A started routine (with its nested routines) or a free-running task.
struct RoutineRecord {
    uint64_t id = 0;
    Ref<Behaviour> host;           // null for tasks
    Behaviour* hostRaw = nullptr;  // for the host's own list; only touched while the host is in memory
    bool hasHost = false;
    std::coroutine_handle<> root;  // owned: destroyed when the record ends
    std::coroutine_handle<> leaf;  // the coroutine to resume when the wait is over
    WaitDescriptor wait;
    int64_t frame = 0;             // frame (or fixed step) in which the wait was issued
    bool issuedAtEndOfFrame = false;
    bool finished = false;
    bool stopRequested = false;
    bool ending = false;           // queued to be ended
    bool isTask = false;
    size_t slot = 0;               // index in the scheduler's list
};

}  // namespace Engine

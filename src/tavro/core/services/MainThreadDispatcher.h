/*
 * Gives the next-frame queue a second name: Enqueue puts actions into NextFrameCall's own queue.
 */
#pragma once
#include "tavro/core/services/NextFrameCall.h"

namespace Tavro {

class MainThreadDispatcher : public NextFrameCall {
public:
    // Any thread.
    static void Enqueue(Call action) { Add(std::move(action)); }
};

}  // namespace Tavro

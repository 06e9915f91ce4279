#pragma once
#include <string>

#include "engine/routines/Routine.h"

namespace Tavro {

// A background task that a scene switch may wait for. Equal identifiers mean the same task. Main thread only.
class ILoadable {
public:
    virtual ~ILoadable() = default;

    virtual std::string identifier() const = 0;
    virtual bool isDone() const = 0;
    // 0..1.
    virtual float progress() const = 0;
    // Downloaded bytes as text; empty when not applicable.
    virtual std::string GetProgressBytesString() const = 0;
    // The routine that performs or awaits the load; an empty routine when there is nothing to run.
    virtual Engine::Routine GetEnumerator() = 0;
    // Abandons the task.
    virtual void Dispose() = 0;
};

}  // namespace Tavro

#pragma once
#include "engine/events/Event.h"
#include "tavro/core/Utils.h"

namespace Game::Scripts::Common {

// A countdown: Finished when it ends, StateChanged(true) when paused and (false) when resumed.
class ITimer {
public:
    using TimeSpan = Tavro::Utils::TimeSpan;

    virtual ~ITimer() = default;
    virtual Engine::Event<>& Finished() = 0;
    virtual Engine::Event<bool>& StateChanged() = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void SetTime(TimeSpan span) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Finish() = 0;
    virtual TimeSpan GetTimeLeft() const = 0;
    virtual TimeSpan GetDeltaTime() const = 0;
};

}  // namespace Game::Scripts::Common

#pragma once
#include "engine/events/Action.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/services/AgentObject.h"
#include "tavro/core/services/EventAccessor.h"

namespace Tavro {

// The engine's application pause, focus and quit callbacks as framework events. Adding a listener makes
// the agent; removing one never does. Main thread only.
class ApplicationEventAgent : public AgentObject<ApplicationEventAgent> {
public:
    // true: the application is being paused.
    static EventAccessor<Engine::Action<bool>> OnPause();
    // true: the application got focus.
    static EventAccessor<Engine::Action<bool>> OnFocus();
    // Raised before the preferences store is flushed.
    static EventAccessor<Engine::Action<>> OnQuit();

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Test hook: forgets every listener.
    static void ResetForTests();

private:
    static void EnsureAgent();

    static inline SafeEvent<Engine::Action<bool>> applicationPause;
    static inline SafeEvent<Engine::Action<bool>> applicationFocus;
    static inline SafeEvent<Engine::Action<>> applicationQuit;
};

}  // namespace Tavro

#pragma once
#include "engine/events/Action.h"
#include "engine/routines/Routine.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/services/EventAccessor.h"

namespace Tavro {

// The game's pause state: time scale, the global audio pause and the pause event. A manual pause locks out
// the application's pause events until the manual resume; they are also ignored while a full-screen ad
// shows. Main thread only.
class PauseManager {
public:
    // true when the game pauses, false when it resumes.
    static EventAccessor<Engine::Action<bool>> OnPause();
    static bool IsPaused() { return pauseState; }
    static void SetPause(bool pause);
    static void TogglePause() { SetPause(!pauseState); }

    // Start-up method: follows the application's pause events.
    static void StaticAwake();

    // Test hook: resumed, application pauses honoured, no listeners.
    static void ResetForTests();

private:
    static void OnApplicationPause(bool pause);
    static void ApplyPauseState(bool newState);
    static Engine::Routine KeepTimeScale();

    static inline SafeEvent<Engine::Action<bool>> pauseEvent;
    static inline bool pauseState = false;
    static inline bool allowAppPause = true;
};

}  // namespace Tavro

/*
 * Passes the engine's pause, focus and quit callbacks on to static events. Each accessor carries
 * EnsureAgent along with its event, so that subscribing can create the component that receives the
 * callbacks. The events belong to the class, so listeners do not depend on which instance is live.
 */
#include "tavro/core/services/ApplicationEventAgent.h"

#include "engine/io/Prefs.h"
#include "tavro/core/utility/EditorBridge.h"

namespace Tavro {

void ApplicationEventAgent::EnsureAgent() {
    // In the editor outside play mode no agent is made.
    if (!Utility::EditorBridge::isEditor() || Utility::EditorBridge::isPlaying()) CheckAgent();
}

EventAccessor<Engine::Action<bool>> ApplicationEventAgent::OnPause() {
    return EventAccessor<Engine::Action<bool>>(applicationPause, &EnsureAgent);
}

EventAccessor<Engine::Action<bool>> ApplicationEventAgent::OnFocus() {
    return EventAccessor<Engine::Action<bool>>(applicationFocus, &EnsureAgent);
}

EventAccessor<Engine::Action<>> ApplicationEventAgent::OnQuit() {
    return EventAccessor<Engine::Action<>>(applicationQuit, &EnsureAgent);
}

// A second instance waits for its own destruction at the end of the frame and stays silent until then.
void ApplicationEventAgent::OnApplicationPause(bool paused) {
    if (Instance() == this) applicationPause.Invoke(paused);
}

void ApplicationEventAgent::OnApplicationFocus(bool focused) {
    if (Instance() == this) applicationFocus.Invoke(focused);
}

void ApplicationEventAgent::OnApplicationQuit() {
    if (Instance() != this) return;
    // Listeners run first, so preferences they set here are still included in the save.
    applicationQuit.Invoke();
    Engine::Prefs::Save();
}

void ApplicationEventAgent::ResetForTests() {
    applicationPause.Clear();
    applicationFocus.Clear();
    applicationQuit.Clear();
}

}  // namespace Tavro

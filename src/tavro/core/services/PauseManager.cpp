/*
 * Holds one pause state and applies it to the time scale, the audio and the listeners. Application
 * pause events, subscribed in StaticAwake, and manual calls to SetPause both lead to
 * ApplyPauseState, but allowAppPause decides whether the former count. ApplyPauseState ignores a
 * state that is already in force, so listeners hear only of changes.
 */
#include "tavro/core/services/PauseManager.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Startup.h"
#include "engine/core/Time.h"
#include "tavro/core/AwakeStatic.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/services/ApplicationEventAgent.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro {
namespace {
using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

const Engine::StartupRegistration s_registration(Engine::StartupStage::AfterSceneLoad, "PauseManager.StaticAwake",
                                                 &PauseManager::StaticAwake);
}  // namespace

EventAccessor<Engine::Action<bool>> PauseManager::OnPause() { return EventAccessor<Engine::Action<bool>>(pauseEvent); }

void PauseManager::StaticAwake() {
    AwakeStatic::Done(typeid(PauseManager));
    // One instance, so that a second start-up subscribes nothing new.
    static const Engine::Action<bool> handler = [](bool pause) { OnApplicationPause(pause); };
    ApplicationEventAgent::OnPause() += handler;
}

void PauseManager::OnApplicationPause(bool pause) {
    if (!allowAppPause || ADS::Core::AdsInterop::isFullscreenAdVisible()) return;
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, std::string("App pause changed to ") +
                                                           (pause ? "True" : "False") + " by OnApplicationPause");
    ApplyPauseState(pause);
}

void PauseManager::SetPause(bool pause) {
    // The flag is false while a manual pause holds, so equality means that the lock has to change.
    // SetPause(true) turns it from true to false, a second SetPause(true) leaves it, and
    // SetPause(false) turns it back. A manual pause during an application pause still takes the
    // lock, although the state itself does not change.
    if (pause == allowAppPause) {
        allowAppPause = !pause;
        TavroDebugExtensions::Log(TavroDebug::SceneLoader, pause ? "App pause locked" : "App pause unlocked");
    }
    ApplyPauseState(pause);
}

void PauseManager::ApplyPauseState(bool newState) {
    if (newState == pauseState) return;
    pauseState = newState;
    // Resuming sets the scale to 1 rather than to a value remembered from before the pause.
    Engine::Time::SetTimeScale(newState ? 0.0f : 1.0f);
    Engine::AudioListener::SetPause(newState);
    if (newState) CoroutineHandler::Start(KeepTimeScale());
    // Raised last, so listeners already find the new state, time scale and audio pause in place.
    pauseEvent.Invoke(newState);
}

// Physics steps run only while the time scale is above 0, so any other code's change of the time scale during
// a pause is undone at the first step it lets through.
Engine::Routine PauseManager::KeepTimeScale() {
    co_await Engine::FixedStep{};
    // After a resume, the next physics step wakes the routine, which finds pauseState false and
    // ends.
    while (pauseState) {
        Engine::Time::SetTimeScale(0.0f);
        co_await Engine::FixedStep{};
    }
}

void PauseManager::ResetForTests() {
    pauseEvent.Clear();
    pauseState = false;
    allowAppPause = true;
}

}  // namespace Tavro

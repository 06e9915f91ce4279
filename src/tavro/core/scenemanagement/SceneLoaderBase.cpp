/*
 * Holds the one running transition and the ways to start, redirect and end it. The switching and
 * simulating calls each build a handler and pass it through ApplyTransition, which stores it when
 * the slot is free; until CompleteTransition empties the slot, further requests are refused.
 * Progress, steps and the darkened screen are passed on to listeners through separate events. The
 * pending loadables reach the loader through hooks installed during static initialisation.
 * Start-up uses the same path to leave the boot scene. The transition slot has no lock, while the
 * progress listeners have a mutex of their own.
 */
#include "tavro/core/scenemanagement/SceneLoaderBase.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>

#include "engine/core/Startup.h"
#include "engine/io/Log.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/AwakeStatic.h"
#include "tavro/core/TavroSettings.h"
#include "engine/core/TextCompare.h"
#include "tavro/core/TypeNames.h"
#include "tavro/core/scenemanagement/SceneLoaderHooks.h"
#include "tavro/core/scenemanagement/SimulationTransitionHandler.h"
#include "tavro/core/scenemanagement/SimulationTransitionOffersHandler.h"
#include "tavro/core/scenemanagement/TransitionHandlerMain.h"
#include "tavro/core/scenemanagement/TransitionViaEmpty.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {

std::string Describe(const TransitionHandler& handler) {
    return TypeNames::ShortName(typeid(handler)) + ": " + handler.GetTargetScene();
}

// The event is built on the first call, so it can be used at any point of static initialisation,
// whatever the order of the source files.
Engine::Event<const TransitionHandler&, TransitionStep>& StepEvent() {
    static Engine::Event<const TransitionHandler&, TransitionStep> event;
    return event;
}

// Constructing this constant is what registers StaticAwake; nothing reads it afterwards.
const Engine::StartupRegistration s_staticAwake(Engine::StartupStage::AfterSceneLoad, "SceneLoaderBase.StaticAwake",
                                                &SceneLoaderBase::StaticAwake);

}  // namespace

// ---- switching -----------------------------------------------------------------------------------------

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene, float fade_duration) {
    return ApplyTransition(std::make_shared<TransitionHandlerMain>(target_scene, fade_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene, float fade_duration,
                                                        Engine::LoadSceneMode) {
    return SwitchToScene(target_scene, fade_duration);
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene,
                                                        TransitionMethod transition_type, float fade_duration,
                                                        Engine::LoadSceneMode) {
    // Has to be resolved before the next line, because the settings may themselves say None, which
    // turns the fade duration into 0. With other methods the given duration passes through, so -1
    // still selects the settings' duration.
    if (transition_type == TransitionMethod::Default) transition_type = TavroSettings::settings().transition_method;
    return SwitchToScene(target_scene, transition_type == TransitionMethod::None ? 0.0f : fade_duration);
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchViaEmpty(const std::string& target_scene) {
    return ApplyTransition(std::make_shared<TransitionViaEmpty>(target_scene));
}

SceneLoaderBase::Handler SceneLoaderBase::SimulateTransition(Engine::Action<> on_screen_obscured,
                                                             Engine::Action<> show_ads, float override_duration) {
    return ApplyTransition(std::make_shared<SimulationTransitionHandler>(std::move(on_screen_obscured),
                                                                         std::move(show_ads), override_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::SimulateTransition(const std::string& name,
                                                             Engine::Action<> on_screen_obscured,
                                                             float override_duration) {
    return ApplyTransition(
        std::make_shared<SimulationTransitionOffersHandler>(name, std::move(on_screen_obscured), override_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::ApplyTransition(Handler handler) {
    if (transition_handler) {
        TavroDebugExtensions::Error(TavroDebug::SceneLoader,
                                    "There is still a transition to the scene, so the next transition is impossible!");
        // The caller's own handler is not kept or queued; a caller that needs its transition to
        // run must compare the result with what it passed in or ask IsLoadingLevel first.
        return transition_handler;
    }
    // An absent or invalid handler leaves the slot empty, and the caller gets null back.
    if (handler && handler->IsValid()) {
        transition_handler = std::move(handler);
        TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Apply " + Describe(*transition_handler));
    }
    return transition_handler;
}

// ---- queries -------------------------------------------------------------------------------------------

std::string SceneLoaderBase::GetCurrentSceneName() { return Engine::SceneManager::GetActiveScene().Name(); }

std::string SceneLoaderBase::GetTargetSceneName() {
    return transition_handler ? transition_handler->target_scene : GetCurrentSceneName();
}

void SceneLoaderBase::SetTargetScene(const std::string& scene) {
    if (!transition_handler) {
        TavroDebugExtensions::Error(TavroDebug::SceneLoader,
                                    "You can set the target scene only when switching the scene transition.");
        return;
    }
    transition_handler->target_scene = scene;
}

bool SceneLoaderBase::IsSceneActive(const std::string& scene_name) {
    Engine::Scene active = Engine::SceneManager::GetActiveScene();
    // Ignores case, unlike the exact comparison with the boot scene's name in StaticAwake.
    if (Engine::EqualsIgnoreCase(active.Name(), scene_name)) return true;
    return active.BuildIndex() == 0 && Engine::EqualsIgnoreCase(scene_name, none_scene);
}

std::string SceneLoaderBase::first_scene() { return TavroSettings::settings().first_scene_name; }

float SceneLoaderBase::transition_duration() { return TavroSettings::settings().transition_duration; }

// ---- events --------------------------------------------------------------------------------------------

EventAccessor<Engine::Action<>> SceneLoaderBase::OnScreenObscured() {
    return EventAccessor<Engine::Action<>>(screenObscured);
}

SceneLoaderBase::LoadProgressEvent& SceneLoaderBase::LoadProgressEvent::operator+=(Engine::Action<float> listener) {
    // An empty action is never stored, so ChangeLoadProgress can call its entries without checking
    // them.
    if (!listener) return *this;
    std::lock_guard<std::mutex> guard(progress_lock);
    // The published list is never changed in place: a copy is extended and then swapped in. A
    // ChangeLoadProgress already running keeps iterating over the old list, so a listener added
    // meanwhile gets its first value with the next call.
    auto next = progress_listeners ? std::make_shared<std::vector<Engine::Action<float>>>(*progress_listeners)
                                  : std::make_shared<std::vector<Engine::Action<float>>>();
    next->push_back(std::move(listener));
    progress_listeners = std::move(next);
    return *this;
}

SceneLoaderBase::LoadProgressEvent& SceneLoaderBase::LoadProgressEvent::operator-=(
    const Engine::Action<float>& listener) {
    std::lock_guard<std::mutex> guard(progress_lock);
    if (!progress_listeners) return *this;
    // Searches from the back, so that of several equal listeners the one added last goes. A
    // ChangeLoadProgress already under way still holds the old list and may call the removed
    // listener once more.
    auto it = std::find(progress_listeners->rbegin(), progress_listeners->rend(), listener);
    if (it == progress_listeners->rend()) return *this;
    auto next = std::make_shared<std::vector<Engine::Action<float>>>(*progress_listeners);
    // Turns the reverse position into a forward index. With the listeners A, B, A and A to be
    // removed, the search stops at the last element, its distance to rend is 3, and 3 - 1 = 2 is
    // the index to erase.
    next->erase(next->begin() + (std::distance(it, progress_listeners->rend()) - 1));
    // An empty list is stored as null, which lets ChangeLoadProgress return early.
    progress_listeners = next->empty() ? nullptr : std::move(next);
    return *this;
}

void SceneLoaderBase::ChangeLoadProgress(float progress) {
    std::shared_ptr<const std::vector<Engine::Action<float>>> listeners;
    {
        // The lock covers just the copying of the pointer. Listeners run without it, so they may
        // add or remove listeners themselves; with the lock held, that would block on the
        // non-recursive mutex.
        std::lock_guard<std::mutex> guard(progress_lock);
        listeners = progress_listeners;
    }
    if (!listeners) return;
    try {
        for (const auto& listener : *listeners) listener(progress);
    } catch (...) {
        TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "OnLoadProgressChange", std::current_exception());
    }
}

Engine::Event<const TransitionHandler&, TransitionStep>& SceneLoaderBase::OnTransitionStep() { return StepEvent(); }

void SceneLoaderBase::ReportStep(const TransitionHandler& handler, TransitionStep step) {
    // A listener's exception ends here, so it cannot break off the transition that reports the
    // step.
    try {
        StepEvent().Raise(handler, step);
    } catch (...) {
        TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "OnTransitionStep", std::current_exception());
    }
}

// ---- plumbing ------------------------------------------------------------------------------------------

void SceneLoaderBase::ScreenObscured() {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Call Screen Obscured event");
    if (screenObscured) screenObscured.Invoke();
}

void SceneLoaderBase::CompleteTransition() {
    if (transition_handler) TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Complete " + Describe(*transition_handler));
    // Comes after the log line, which still needs the handler. The handler is destroyed here
    // unless someone else holds it, and from now on ApplyTransition accepts a new one.
    transition_handler.reset();
}

// ---- start-up ------------------------------------------------------------------------------------------

void SceneLoaderBase::StaticAwake() {
    AwakeStatic::Done(typeid(SceneLoaderBase));
    // Just the boot scene leads to a switch; a game started from another scene stays there.
    if (GetCurrentSceneName() == zero_scene) {
        CoroutineHandler::Start(SwitchAtEndOfFrame(), false);
        return;
    }
    // Reached when play did not start in the boot scene. In the editor the open scene may lack an
    // event system, so one is created if needed.
    if (Utility::EditorBridge::isEditor()) TransitionHandler::CreateEventSystemIfNotExist();
}

Engine::Routine SceneLoaderBase::SwitchAtEndOfFrame() {
    co_await Engine::EndOfFrame{};
    SwithToFirstScene();
}

void SceneLoaderBase::SwithToFirstScene() { SwitchToScene(first_scene(), -1.0f); }

// ---- hooks ---------------------------------------------------------------------------------------------

void SceneLoaderBase::InstallHooks() {
    // The lambdas capture nothing and read the static state when called, so one installation
    // serves all later transitions.
    SceneLoaderHooks::Hooks hooks;
    hooks.isLoadingLevel = [] { return IsLoadingLevel(); };
    hooks.getTargetSceneName = [] { return GetTargetSceneName(); };
    hooks.setTargetScene = [](const std::string& scene) { SetTargetScene(scene); };
    // This is how the progress computed in PendingLoadables gets to the listeners of
    // OnLoadProgressChange.
    hooks.changeLoadProgress = [](float progress) { ChangeLoadProgress(progress); };
    hooks.completeOffer = [](ISceneOffer& offer) {
        // The local copy keeps the handler alive during the call, even if completing the offer
        // ends the transition and empties the slot. Without a running transition the call does
        // nothing.
        if (Handler handler = transition_handler) handler->CompleteOffer(offer);
    };
    hooks.switchToScene = [](const std::string& scene, float duration) { SwitchToScene(scene, duration); };
    SceneLoaderHooks::Install(std::move(hooks));
}

// The offers and loadables reach the loader through the hooks from static initialisation on.
const bool SceneLoaderBase::hooks_installed = (InstallHooks(), true);

void SceneLoaderBase::ResetForTests() {
    transition_handler.reset();
    screenObscured.Clear();
    {
        std::lock_guard<std::mutex> guard(progress_lock);
        progress_listeners.reset();
    }
    StepEvent().Clear();
    // The static initialiser installs the hooks just once per process, so a reset has to do it
    // again to replace hooks set since.
    InstallHooks();
}

}  // namespace Tavro::SceneManagement

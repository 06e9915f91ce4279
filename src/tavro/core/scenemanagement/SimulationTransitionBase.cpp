/*
 * Runs a transition that darkens the screen and clears it again while the scene stays the same.
 * PrepareTransition starts the fade and hands over to the subclass's OnScreenDark, and the
 * subclass's load routine ends in FinishWithoutSceneChange.
 */
#include "tavro/core/scenemanagement/SimulationTransitionBase.h"

#include <exception>

#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

SimulationTransitionBase::SimulationTransitionBase(std::string name, Engine::Action<> screen_changed_,
                                                   float override_duration)
    : TransitionHandler(std::move(name), override_duration), screen_changed(std::move(screen_changed_)) {
    visible_loading_ui = false;
    handle_loadables = true;
    fade_color = Engine::Color(0, 0, 0, 1);
}

void SimulationTransitionBase::PrepareTransition() {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Prepare simulation transition without change scene");
    // The callback holds a shared pointer, so the transition stays alive until the fade has called
    // back.
    auto self = Self<SimulationTransitionBase>();
    FadeToDark(Engine::Color(0, 0, 0, 1), [self] { self->OnScreenDark(); });
}

// Static with self passed by value: the coroutine frame then owns the transition across every
// suspension.
Engine::Routine SimulationTransitionBase::FinishWithoutSceneChange(std::shared_ptr<SimulationTransitionBase> self,
                                                                   double t0, Engine::Action<> beforeComplete) {
    if (self->handle_loadables && SceneLoaderBase::IsResourcesAreWaiting()) {
        if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
        co_await SceneLoaderBase::LoadResourcesAction();
    }
    // Loading time counts towards the animation: if it lasts 2 seconds and the loadables took 1.5,
    // about 0.5 is left to wait.
    co_await self->WaitAnimationRemainder(t0);
    while (!self->allow_done_transition) co_await Engine::NextFrame{};
    beforeComplete();
    self->Complete();
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Simulation call Screen Changed event");
    // The transition is complete by now, so an exception from the listener is only logged and
    // cannot hold it up.
    try {
        self->screen_changed();
    } catch (...) {
        TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "On Screen Changed", std::current_exception());
    }
}

}  // namespace Tavro::SceneManagement

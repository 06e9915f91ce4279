#include "tavro/core/scenemanagement/SimulationTransitionHandler.h"

#include <exception>

#include "engine/core/Time.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using ADS::Core::AdsInterop;
using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

SimulationTransitionHandler::SimulationTransitionHandler(Engine::Action<> screen_changed_, Engine::Action<> show_ads_,
                                                         float override_duration)
    : TransitionHandler(SceneLoaderBase::transition_simulation, override_duration),
      show_ads(std::move(show_ads_)),
      screen_changed(std::move(screen_changed_)) {
    visible_loading_ui = false;
    handle_loadables = true;
    fade_color = Engine::Color(0, 0, 0, 1);
}

void SimulationTransitionHandler::PrepareTransition() {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Prepare simulation transition without change scene");
    auto self = Self<SimulationTransitionHandler>();
    FadeToDark(Engine::Color(0, 0, 0, 1), [self] { self->OnScreenDark(); });
}

void SimulationTransitionHandler::OnScreenDark() {
    ScreenObscured();
    if (stopped || completed) return;
    if (!show_ads || AdsInterop::isFullscreenAdVisible()) {
        ContinueLoad();
        return;
    }
    WaitForAdsToClose();
    try {
        show_ads();
    } catch (...) {
        // No ad will close: go on without it.
        TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "Show Ads", std::current_exception());
        StopWaitingForAds();
        ContinueLoad();
    }
}

Engine::Routine SimulationTransitionHandler::LoadAction() { return Load(Self<SimulationTransitionHandler>()); }

Engine::Routine SimulationTransitionHandler::Load(std::shared_ptr<SimulationTransitionHandler> self) {
    const double t0 = Engine::Time::RealtimeSinceStartupAsDouble();
    if (self->handle_loadables && SceneLoaderBase::IsResourcesAreWaiting()) {
        if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
        co_await SceneLoaderBase::LoadResourcesAction();
    }
    co_await self->WaitAnimationRemainder(t0);
    while (!self->allow_done_transition) co_await Engine::NextFrame{};
    self->Complete();
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Simulation call Screen Changed event");
    try {
        self->screen_changed();
    } catch (...) {
        TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "On Screen Changed", std::current_exception());
    }
}

}  // namespace Tavro::SceneManagement

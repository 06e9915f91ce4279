/*
 * Runs a transition without a scene change that can show an ad while the screen is dark.
 * OnScreenDark either waits for the ad or goes straight on, and LoadAction finishes through the
 * base class routine.
 */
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
    : SimulationTransitionBase(SceneLoaderBase::transition_simulation, std::move(screen_changed_), override_duration),
      show_ads(std::move(show_ads_)) {}

void SimulationTransitionHandler::OnScreenDark() {
    ScreenObscured();
    // Checked after ScreenObscured, since the transition may have been stopped or completed by
    // then.
    if (stopped || completed) return;
    // When a fullscreen ad is already visible, show_ads is not called and the transition does not
    // wait.
    if (!show_ads || AdsInterop::isFullscreenAdVisible()) {
        ContinueLoad();
        return;
    }
    // The wait is set up before the ad is requested, so that an ad closing within the call is not
    // missed.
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

Engine::Routine SimulationTransitionHandler::LoadAction() {
    return FinishWithoutSceneChange(Self<SimulationTransitionHandler>(), Engine::Time::RealtimeSinceStartupAsDouble());
}

}  // namespace Tavro::SceneManagement

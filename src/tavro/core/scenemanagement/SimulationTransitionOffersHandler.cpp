/*
 * Runs a transition without a scene change in which an offer can appear. Once the screen is dark
 * the offers are asked; an offer scene is loaded on top of the current one and the screen is
 * cleared, while the transition stays running. CompleteOffer darkens the screen again and
 * continues to Load, which unloads the offer scene and finishes through the base class. A reply
 * with ads waits for them to close, and a skipped one continues at once.
 */
#include "tavro/core/scenemanagement/SimulationTransitionOffersHandler.h"

#include <exception>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/analytics/AnalyticsManager.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

// The base takes a copy of the name and the member takes the original by move. Bases are
// initialized before members, so the copy is made while the name is still intact.
SimulationTransitionOffersHandler::SimulationTransitionOffersHandler(std::string transition_name_,
                                                                     Engine::Action<> screen_changed_,
                                                                     float override_duration)
    : SimulationTransitionBase(transition_name_, std::move(screen_changed_), override_duration),
      transition_name(std::move(transition_name_)) {}

void SimulationTransitionOffersHandler::OnScreenDark() {
    ScreenObscured();
    if (stopped || completed) return;
    // The transition name is passed as the current scene, so an offer that uses the default
    // CanBeShown must have that name in its scene list to appear here.
    const OfferReply reply = SceneLoaderBase::CheckAllOffers(transition_name, SceneLoaderBase::transition_simulation);
    offer_reply = reply;
    Report(TransitionStep::OffersAsked);
    // Asked a second time, because the offers and the report may have led to a stop or a
    // completion.
    if (stopped || completed) return;
    switch (reply) {
        case OfferReply::ShownNoAds: {
            if (visible_loading_ui) ServiceFade::ShowLoadingUI();
            TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Load Offer scene: " + target_scene);
            Engine::AsyncOperationPtr load =
                Engine::SceneManager::LoadSceneAsync(target_scene, Engine::LoadSceneMode::Additive);
            // Without a load operation there is no offer scene to wait for, so the transition goes
            // on instead of staying dark.
            if (!load) {
                ContinueLoad();
                return;
            }
            loadAction = Engine::RoutineHandle();
            loadAction = CoroutineHandler::Start(ShowOfferScene(Self<SimulationTransitionOffersHandler>(), load), false);
            return;
        }
        case OfferReply::ShowWithAds: WaitForAdsToClose(); return;
        case OfferReply::Skipped: ContinueLoad(); return;
    }
}

Engine::Routine SimulationTransitionOffersHandler::ShowOfferScene(
    std::shared_ptr<SimulationTransitionOffersHandler> self, Engine::AsyncOperationPtr load) {
    // The load was started by the caller and runs during this wait: with 1 second of animation and
    // 3 of loading, the offer appears after about 3 seconds, not 4.
    if (self->animation_duration > 0) co_await Engine::WaitRealSeconds(self->animation_duration);
    while (!load->IsDone()) co_await Engine::NextFrame{};
    // Looked up only after the load is done, so that the root objects can be walked.
    Engine::Scene offerScene = Engine::SceneManager::GetSceneByName(self->target_scene);
    // One listener stays: the current scene's.
    for (Engine::GameObject* root : offerScene.GetRootGameObjects()) {
        if (auto* listener = root->GetComponentInChildren<Engine::AudioListener>()) {
            listener->SetEnabled(false);
            // The walk ends at the first listener found, so it relies on the offer scene bringing
            // no more than one.
            break;
        }
    }
    Engine::SceneManager::SetActiveScene(offerScene);
    ServiceFade::HideLoadingUI();
    // The transition stays running while the offer scene shows; the load goes on once the offer completes.
    self->loadAction.reset();
    ServiceFade::FadeScreen(0.0f, self->fade_out_duration, {}, self->fade_color);
    CreateEventSystemIfNotExist();
}

void SimulationTransitionOffersHandler::CompleteOffer(ISceneOffer&) {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Complete offer");
    auto self = Self<SimulationTransitionOffersHandler>();
    // The screen was cleared for the offer, so it is darkened again to hide the unloading of the
    // offer scene.
    ServiceFade::FadeScreen(
        1.0f, fade_in_duration,
        [self] {
            // The fade takes time, and the transition may have been stopped or completed in the
            // meantime.
            if (!self->stopped && !self->completed) self->ContinueLoad();
        },
        fade_color);
}

Engine::Routine SimulationTransitionOffersHandler::LoadAction() {
    return Load(Self<SimulationTransitionOffersHandler>());
}

Engine::Routine SimulationTransitionOffersHandler::Load(std::shared_ptr<SimulationTransitionOffersHandler> self) {
    // Taken before the unload, so the time the unload needs counts towards the animation.
    const double t0 = Engine::Time::RealtimeSinceStartupAsDouble();
    // A target that differs from the transition name is the offer scene. When the names are equal
    // there is nothing to unload.
    if (self->target_scene != self->transition_name) {
        Engine::AsyncOperationPtr unload = Engine::SceneManager::UnloadSceneAsync(self->target_scene);
        while (unload && !unload->IsDone()) co_await Engine::NextFrame{};
        self->target_scene = self->transition_name;
    }
    // Named arguments: GCC 12 destroys temporaries made in a co_await operand twice.
    std::shared_ptr<SimulationTransitionBase> base = self;
    // Passed as beforeComplete, so the screen is logged after all the waits and just before
    // completion, under the transition's name rather than the offer scene's.
    Engine::Action<> logScreen = [self] { AnalyticsManager::Log(AnalyticsEvents::LogScreen, self->transition_name); };
    Engine::Routine finish = FinishWithoutSceneChange(base, t0, logScreen);
    co_await std::move(finish);
}

}  // namespace Tavro::SceneManagement

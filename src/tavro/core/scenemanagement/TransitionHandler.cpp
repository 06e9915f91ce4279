/*
 * Carries the shared part of a scene transition, from its acceptance to the clearing of the
 * screen. IsValid queues NextFrameInit, which calls the subclass's PrepareTransition to darken the
 * screen. CheckAllOffers then leads to ContinueLoad, at once or after an ad closes, and that
 * starts the subclass's LoadAction. Complete frees the loader and clears the screen. Stop can cut
 * in between these steps, so the code tests stopped and completed again after callbacks and
 * reports.
 */
#include "tavro/core/scenemanagement/TransitionHandler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "engine/ui/EventSystem.h"
#include "tavro/core/gui/CanvasConstructor.h"
#include "engine/ui/StandaloneInputModule.h"
#include "tavro/core/TavroSettings.h"
#include "engine/core/TextCompare.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/gui/WarningPanel.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using ADS::Core::AdsInterop;
using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {

// Only a negative value falls back to the settings; 0 is kept as a fade without duration.
float OrDefault(float duration) {
    return duration < 0 ? TavroSettings::settings().transition_duration : duration;
}

void Log(std::string_view message) { TavroDebugExtensions::Log(TavroDebug::SceneLoader, message); }

}  // namespace

// fade_in_duration copies fade_out_duration, which works because the header declares
// fade_out_duration first and members are initialised in declaration order. Swapping the
// declarations would copy an unset value.
TransitionHandler::TransitionHandler(std::string scene, float duration)
    : fade_out_duration(OrDefault(duration)), fade_in_duration(fade_out_duration), target_scene(std::move(scene)) {}

TransitionHandler::~TransitionHandler() = default;

TransitionHandler& TransitionHandler::FadeInDuration(float duration) {
    fade_in_duration = OrDefault(duration);
    return *this;
}

TransitionHandler& TransitionHandler::FadeOutDuration(float duration) {
    fade_out_duration = OrDefault(duration);
    return *this;
}

TransitionHandler& TransitionHandler::FadeColor(const Engine::Color& color) {
    fade_color = color;
    return *this;
}

TransitionHandler& TransitionHandler::VisibleLoading(bool visible) {
    visible_loading_ui = visible;
    return *this;
}

TransitionHandler& TransitionHandler::HandleILoadable(bool handle) {
    handle_loadables = handle;
    return *this;
}

TransitionHandler& TransitionHandler::AnimationDuration(float duration) {
    animation_duration = duration;
    return *this;
}

TransitionHandler& TransitionHandler::AllowScreenObscuredEvent(bool allow) {
    Log("Set Wait of allowance to complete transition");
    allow_screen_obscured_event = allow;
    return *this;
}

TransitionHandler& TransitionHandler::AllowSceneActivation(bool allow) {
    Log(std::string("Allow scene activation state changed to ") + (allow ? "True" : "False"));
    // The flag is stored even when no load is running: the loading routines hand it to the
    // operation once the load starts and poll it again before they complete.
    allow_done_transition = allow;
    if (operation) operation->SetAllowSceneActivation(allow);
    return *this;
}

TransitionHandler& TransitionHandler::AllowSceneActivation() { return AllowSceneActivation(true); }

void TransitionHandler::Stop() {
    SceneLoaderBase::Handler handler = SceneLoaderBase::GetTransitionHandler();
    if (!handler) return;
    Log("Stop transition action");
    // Set before the other steps, so that a callback they set off, such as the one of an
    // interrupted darkening, sees the stop and does nothing.
    handler->stopped = true;
    handler->StopWaitingForAds();
    // The loading routines of the default and the via-empty transition do not test stopped
    // themselves, so the routine has to be halted here.
    if (handler->loadAction) CoroutineHandler::Stop(*handler->loadAction);
    // A started load cannot be called off; held back it would block every later load.
    if (handler->operation && !handler->operation->IsDone()) handler->operation->SetAllowSceneActivation(true);
    handler->fade_out_duration = 0;
    handler->Complete();
}

void TransitionHandler::CompleteOffer(ISceneOffer&) {}

bool TransitionHandler::IsValid() {
    if (target_scene.empty() || target_scene == SceneLoaderBase::none_scene) {
        TavroDebugExtensions::Error(TavroDebug::SceneLoader, "Switch to Null scene is impossible!");
        return false;
    }
    // A handler serves for one run: a started loading routine or a finished clearing marks it as
    // used.
    if (loadAction || completed) {
        TavroDebugExtensions::Error(TavroDebug::SceneLoader,
                                    "The current transition is considered completed and cannot be reused.");
        return false;
    }
    loadState = loadStateWaitOfPrepare;
    auto self = shared_from_this();
    // The captured shared pointer keeps the handler alive until the queued call runs.
    NextFrameCall::Add([self] { self->NextFrameInit(); });
    return true;
}

void TransitionHandler::NextFrameInit() {
    // A transition stopped before its queued start never starts.
    if (stopped) return;
    // If IsValid was called twice before the queue drained, two starts are queued. The first moves
    // loadState on to loadStatePrepare and the second ends here, so the screen is darkened once.
    if (loadState != loadStateWaitOfPrepare) {
        Log("The call init the scene transition, was ignored since init already started.");
        return;
    }
    loadState = loadStatePrepare;
    PrepareTransition();
}

void TransitionHandler::FadeToDark(const Engine::Color& color, Engine::Action<> onDark) {
    Report(TransitionStep::FadeBegins);
    // A listener of the step may have stopped the transition.
    if (stopped || completed) return;
    auto self = shared_from_this();
    ServiceFade::FadeScreen(
        1.0f, fade_in_duration,
        [self, onDark] {
            if (self->stopped || self->completed) return;
            onDark();
        },
        color);
}

void TransitionHandler::ScreenObscured() {
    // The setting silences only this event; the step below is reported either way.
    if (allow_screen_obscured_event) SceneLoaderBase::ScreenObscured();
    Report(TransitionStep::ScreenObscured);
}

OfferReply TransitionHandler::CheckAllOffers(const std::string& current_scene) {
    OfferReply reply = SceneLoaderBase::CheckAllOffers(current_scene, target_scene);
    // Stored before the report, so a listener of OffersAsked can already read the answer through
    // GetOfferReply.
    offer_reply = reply;
    Report(TransitionStep::OffersAsked);
    if (stopped || completed) return reply;
    if (reply == OfferReply::ShowWithAds)
        WaitForAdsToClose();
    else
        ContinueLoad();
    return reply;
}

void TransitionHandler::WaitForAdsToClose() {
    // The event is bound to a plain this pointer, so this reference must hold the handler until
    // StopWaitingForAds has unsubscribed it.
    ads_wait = shared_from_this();
    AdsInterop::OnFullscreenAdVisibilityChanged() +=
        Engine::Action<bool>::Bind(this, &TransitionHandler::ContinueLoadAfterAdsOfferDone);
}

void TransitionHandler::StopWaitingForAds() {
    // ads_wait also marks that the subscription exists, which lets Stop call this whether or not
    // an ad is awaited.
    if (!ads_wait) return;
    AdsInterop::OnFullscreenAdVisibilityChanged() -=
        Engine::Action<bool>::Bind(this, &TransitionHandler::ContinueLoadAfterAdsOfferDone);
    ads_wait.reset();
}

void TransitionHandler::ContinueLoadAfterAdsOfferDone(bool adsVisible) {
    // The event reports both showing and hiding; only the hiding lets the transition go on.
    if (adsVisible) return;
    // StopWaitingForAds drops ads_wait, which may be the last reference, while ContinueLoad still
    // needs the members.
    auto self = shared_from_this();
    StopWaitingForAds();
    Log("Continue transition after all offers done");
    ContinueLoad();
}

void TransitionHandler::ContinueLoad() {
    if (stopped || completed) return;
    if (loadAction) {
        Log("The call to continue loading the scene, after processing the Scene Offers, was ignored since the load "
            "already started.");
        return;
    }
    Log("Start coroutine of Load scene resources");
    // The empty handle gives loadAction a value before the routine starts, so a nested call made
    // while Start is still running is turned away by the check above instead of starting a second
    // load.
    loadAction = Engine::RoutineHandle();
    loadAction = CoroutineHandler::Start(LoadAction(), false);
}

void TransitionHandler::Complete() {
    // Stop and the end of the loading routine both lead here; the first to arrive does the
    // clearing and the later one returns.
    if (completed) return;
    completed = true;
    Report(TransitionStep::ScreenClearing);
    CreateEventSystemIfNotExist();
    if (visible_loading_ui) ServiceFade::HideLoadingUI();
    // Freeing the loader may drop its reference to the handler, but the end of the fade still has
    // to report through it.
    auto self = shared_from_this();
    // Free before the clearing: a clearing without duration reports its end at once.
    if (SceneLoaderBase::GetTransitionHandler().get() == this) SceneLoaderBase::CompleteTransition();
    ServiceFade::FadeScreen(0.0f, fade_out_duration, [self] { self->Report(TransitionStep::Ended); }, fade_color);
}

Engine::AsyncOperationPtr TransitionHandler::LoadTargetScene() {
    Log("Load target scene: " + target_scene);
    Engine::AsyncOperationPtr load = Engine::SceneManager::LoadSceneAsync(target_scene, Engine::LoadSceneMode::Single);
    const std::string first = SceneLoaderBase::first_scene();
    if (!load && target_scene != first) {
        // target_scene is overwritten with the scene that is really being loaded, because the
        // loading routines later wait until the active scene has this name. With the old name they
        // would wait for a scene that is not coming.
        target_scene = first;
        load = Engine::SceneManager::LoadSceneAsync(target_scene, Engine::LoadSceneMode::Single);
    }
    if (!load) {
        // At this point target_scene is the first scene, either put in above or requested from the
        // start, so the message names the right one.
        TavroDebugExtensions::Error(TavroDebug::SceneLoader, "First scene " + target_scene + " are not found.");
        // Settings that name no scene of the build (missing or unreadable ones give the defaults) must not keep
        // the game dark: the scene built after the boot scene stands in.
        const int after_boot = Engine::SceneRegistry::BuildIndexOf(SceneLoaderBase::zero_scene) + 1;
        // With the boot scene at build index 0 this looks up index 1. The name is compared so that
        // the scene that has just failed is not tried again.
        if (auto next = Engine::SceneRegistry::NameOf(after_boot); next && *next != target_scene) {
            target_scene = *next;
            Log("Load target scene: " + target_scene);
            load = Engine::SceneManager::LoadSceneAsync(target_scene, Engine::LoadSceneMode::Single);
        }
    }
    if (!load) {
        WarningPanel::ShowNoConnection(true, true);
        return nullptr;
    }
    Report(TransitionStep::LoadStarted);
    return load;
}

Engine::Routine TransitionHandler::WaitAnimationRemainder(double t0) {
    if (animation_duration <= 0) co_return;
    // With animation_duration 2 and 1.5 seconds gone since t0 the routine waits another 0.5; after
    // 3 seconds the rest is -1 and it returns at once.
    const double remaining = animation_duration - (Engine::Time::RealtimeSinceStartupAsDouble() - t0);
    if (remaining > 0) co_await Engine::WaitRealSeconds(remaining);
}

void TransitionHandler::Report(TransitionStep step) { SceneLoaderBase::ReportStep(*this, step); }

Engine::Routine TransitionHandler::WaitForLoadables() {
    if (!handle_loadables) co_return;
    Engine::Routine wait = SceneLoaderBase::LoadResourcesAction();
    if (wait.Valid())
        co_await std::move(wait);
    else
        co_await Engine::NextFrame{};
}

bool TransitionHandler::ActiveSceneIs(const std::string& name) {
    return Engine::EqualsIgnoreCase(Engine::SceneManager::GetActiveScene().Name(), name);
}

void TransitionHandler::CreateEventSystemIfNotExist() { CanvasConstructor::CreateEventSystemIfNotExist(); }

}  // namespace Tavro::SceneManagement

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/events/Action.h"
#include "engine/math/Color.h"
#include "engine/routines/Routine.h"
#include "engine/scenes/AsyncOperation.h"
#include "tavro/core/scenemanagement/OfferReply.h"
#include "tavro/core/scenemanagement/TransitionStep.h"

namespace Tavro {
class ISceneOffer;
}

namespace Tavro::SceneManagement {

// One scene transition: its settings, its progress and its loading routine. The scene loader accepts one at
// a time; its start waits for the next drain of the main-thread queue, so a caller may still adjust it with
// the chainable settings. Main thread only.
class TransitionHandler : public std::enable_shared_from_this<TransitionHandler> {
public:
    static constexpr uint8_t loadStateAwake = 0;
    static constexpr uint8_t loadStateWaitOfPrepare = 1;
    static constexpr uint8_t loadStatePrepare = 2;

    // A negative duration means the settings' transition_duration, for both fades.
    TransitionHandler(std::string scene, float duration);
    virtual ~TransitionHandler();
    TransitionHandler(const TransitionHandler&) = delete;
    TransitionHandler& operator=(const TransitionHandler&) = delete;

    // Negative durations mean the settings' transition_duration.
    TransitionHandler& FadeInDuration(float duration);
    TransitionHandler& FadeOutDuration(float duration);
    // (0, 0, 0, 0) means the fade screen's own colour.
    TransitionHandler& FadeColor(const Engine::Color& color);
    TransitionHandler& VisibleLoading(bool visible);
    TransitionHandler& HandleILoadable(bool handle);
    // The least real time of the loading part.
    TransitionHandler& AnimationDuration(float duration);
    TransitionHandler& AllowScreenObscuredEvent(bool allow);
    // Whether the loaded scene may activate and the transition complete (also for a load under way).
    TransitionHandler& AllowSceneActivation(bool allow);
    TransitionHandler& AllowSceneActivation();
    bool IsSceneActivationAllowed() const { return allow_done_transition; }

    // Ends the running transition at once: its loading routine stops, the screen clears without a fade and
    // the loader is free. Nothing that the darkening or a queued start would still do runs afterwards.
    static void Stop();

    const std::string& GetTargetScene() const { return target_scene; }
    uint8_t GetLoadState() const { return loadState; }
    float GetFadeInDuration() const { return fade_in_duration; }
    float GetFadeOutDuration() const { return fade_out_duration; }
    const Engine::Color& GetFadeColor() const { return fade_color; }
    bool IsLoadActionStarted() const { return loadAction.has_value(); }
    // What the offers answered, once they have been asked.
    std::optional<OfferReply> GetOfferReply() const { return offer_reply; }
    bool IsStopped() const { return stopped; }

protected:
    friend class SceneLoaderBase;

    virtual void PrepareTransition() = 0;
    virtual void CompleteOffer(ISceneOffer& offer);
    virtual Engine::Routine LoadAction() = 0;
    // Clears the screen and frees the loader.
    virtual void Complete();

    // Accepts the handler and queues its start; false, with an error, for a target that names no scene or a
    // handler that has run.
    bool IsValid();
    void NextFrameInit();
    void ScreenObscured();
    // Asks the offers for the switch from current_scene to the target; waits for the ad to close after
    // ShowWithAds, else goes on loading at once.
    OfferReply CheckAllOffers(const std::string& current_scene);
    void ContinueLoadAfterAdsOfferDone(bool adsVisible);
    void ContinueLoad();

    // Darkens over fade_in_duration in the colour, then calls onDark unless the transition has been stopped or
    // has completed meanwhile (a stop interrupts the darkening, which runs its callback at once).
    void FadeToDark(const Engine::Color& color, Engine::Action<> onDark);
    void WaitForAdsToClose();
    void StopWaitingForAds();
    // The asynchronous single load of the target, or of the first scene when the target cannot be loaded, or
    // (after the error naming the first scene) of the scene built after the boot scene; null, with the
    // no-connection warning, when none can.
    Engine::AsyncOperationPtr LoadTargetScene();
    // The pending loadable tasks when the transition handles them (one frame when none waits).
    Engine::Routine WaitForLoadables();
    // The rest of animation_duration since t0, in real time.
    Engine::Routine WaitAnimationRemainder(double t0);
    void Report(TransitionStep step);
    // The active scene's name equals the name, ignoring case.
    static bool ActiveSceneIs(const std::string& name);
    static void CreateEventSystemIfNotExist();

    template <class T>
    std::shared_ptr<T> Self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    float fade_out_duration;
    float fade_in_duration;
    float animation_duration = 0.0f;
    bool visible_loading_ui = true;
    bool handle_loadables = true;
    bool allow_screen_obscured_event = true;
    Engine::Color fade_color{0, 0, 0, 0};
    std::string target_scene;
    uint8_t loadState = loadStateAwake;
    bool allow_done_transition = true;
    std::optional<Engine::RoutineHandle> loadAction;
    // The load of the target, once it has started.
    Engine::AsyncOperationPtr operation;

    std::optional<OfferReply> offer_reply;
    bool stopped = false;
    bool completed = false;

private:
    // Keeps the handler alive while it waits for the ad to close.
    std::shared_ptr<TransitionHandler> ads_wait;
};

}  // namespace Tavro::SceneManagement

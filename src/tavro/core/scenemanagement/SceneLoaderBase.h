#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/scenes/Scene.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/scenemanagement/PendingLoadables.h"
#include "tavro/core/scenemanagement/SceneOfferRegistry.h"
#include "tavro/core/scenemanagement/TransitionHandler.h"
#include "tavro/core/scenemanagement/TransitionMethod.h"
#include "tavro/core/scenemanagement/TransitionStep.h"
#include "tavro/core/services/EventAccessor.h"

namespace Tavro::SceneManagement {

// Switches scenes, one transition at a time: a request while a transition runs is refused with an error and
// answered with the running handler. Each transition darkens the screen, asks the scene offers, waits for the
// pending loadable tasks, loads its target and clears the screen once the target is active. After the boot
// scene has loaded it switches to the settings' first scene (the scene built after the boot scene when the
// build has none of that name). Main thread only, except adding and removing progress listeners.
class SceneLoaderBase {
public:
    using Handler = std::shared_ptr<TransitionHandler>;

    static constexpr const char* zero_scene = "InitScene";
    static constexpr const char* none_scene = "None";
    static constexpr const char* transition_simulation = "Simulation-Scene";

    // The default transition; a negative duration means the settings' transition_duration. Scenes always load
    // in single mode.
    static Handler SwitchToScene(const std::string& target_scene, float fade_duration = -1.0f);
    static Handler SwitchToScene(const std::string& target_scene, float fade_duration, Engine::LoadSceneMode mode);
    // Default takes the settings' transition_method; None fades in no time.
    static Handler SwitchToScene(const std::string& target_scene, TransitionMethod transition_type,
                                 float fade_duration = -1.0f, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single);
    static Handler SwitchViaEmpty(const std::string& target_scene);
    // A fade without a scene change; show_ads, when given, is called once the screen is dark and the screen
    // clears after the full-screen ad has closed; on_screen_obscured runs as the clearing starts.
    static Handler SimulateTransition(Engine::Action<> on_screen_obscured, Engine::Action<> show_ads,
                                      float override_duration = -1.0f);
    // A fade without a scene change that asks the scene offers under the name.
    static Handler SimulateTransition(const std::string& name, Engine::Action<> on_screen_obscured,
                                      float override_duration = -1.0f);
    // Makes the handler the running transition when none runs and it is valid; returns the running one.
    static Handler ApplyTransition(Handler handler);

    static bool IsLoadingLevel() { return transition_handler != nullptr; }
    static Handler GetTransitionHandler() { return transition_handler; }
    static std::string GetCurrentSceneName();
    static std::string GetStringCurrentScene() { return GetCurrentSceneName(); }
    // The running transition's target, or the active scene's name.
    static std::string GetTargetSceneName();
    // Redirects the running transition.
    static void SetTargetScene(const std::string& scene);
    // The active scene's name ignoring case; "None" also matches while the build's first scene is active.
    static bool IsSceneActive(const std::string& scene_name);
    static bool IsSceneLoaded(const std::string&) { return false; }
    static std::string first_scene();
    static float transition_duration();

    static EventAccessor<Engine::Action<>> OnScreenObscured();

    // The loading progress 0..1 of the running transition. Adding and removing are safe from any thread; a
    // listener may be added more than once, removing takes the last equal one.
    class LoadProgressEvent {
    public:
        LoadProgressEvent& operator+=(Engine::Action<float> listener);
        LoadProgressEvent& operator-=(const Engine::Action<float>& listener);
    };
    static LoadProgressEvent OnLoadProgressChange() { return {}; }
    // Calls the progress listeners in order; a failing one is logged and the ones after it miss this value.
    static void ChangeLoadProgress(float progress);

    // Each step a transition passes; a failing listener is logged.
    static Engine::Event<const TransitionHandler&, TransitionStep>& OnTransitionStep();
    static void ReportStep(const TransitionHandler& handler, TransitionStep step);

    // Transition plumbing.
    static void ScreenObscured();
    // Frees the loader.
    static void CompleteTransition();

    // The pending loadable tasks.
    static void AddLoadable(std::shared_ptr<ILoadable> loadable) { PendingLoadables::AddLoadable(std::move(loadable)); }
    static void RemoveLoadable(const ILoadable& loadable) { PendingLoadables::RemoveLoadable(loadable); }
    static void RemoveLoadable(const std::string& identifier) { PendingLoadables::RemoveLoadable(identifier); }
    template <class T>
    static std::shared_ptr<T> FindLoadable() {
        return PendingLoadables::FindLoadable<T>();
    }
    static bool IsResourcesAreWaiting() { return PendingLoadables::IsResourcesAreWaiting(); }
    static Engine::Routine LoadResourcesAction() { return PendingLoadables::LoadResourcesAction(); }

    // The scene offers.
    static void InitializeSceneOffers() { SceneOfferRegistry::InitializeSceneOffers(); }
    static void AddOffer(std::shared_ptr<ISceneOffer> offer) { SceneOfferRegistry::AddOffer(std::move(offer)); }
    static void RemoveOffer(const ISceneOffer* offer) { SceneOfferRegistry::RemoveOffer(offer); }
    template <class T>
    static void RemoveOffers() {
        SceneOfferRegistry::RemoveOffers<T>();
    }
    template <class T>
    static std::shared_ptr<T> FindOffer() {
        return SceneOfferRegistry::FindOffer<T>();
    }
    static OfferReply CheckAllOffers(const std::string& current_scene, const std::string& target_scene) {
        return SceneOfferRegistry::CheckAllOffers(current_scene, target_scene);
    }
    static const std::optional<std::string>& GetSuspendedSceneName() { return SceneOfferRegistry::GetSuspendedSceneName(); }
    static const std::string& GetPreviousSceneName() { return SceneOfferRegistry::GetPreviousSceneName(); }

    // Start-up method after the first scene: from the boot scene, switches to the first scene at the end of
    // that frame.
    static void StaticAwake();
    static void SwithToFirstScene();

    // Test hook: no transition, no listeners, the loader's answers installed for the offers and loadables.
    static void ResetForTests();

private:
    static void InstallHooks();
    static const bool hooks_installed;
    static Engine::Routine SwitchAtEndOfFrame();

    static inline Handler transition_handler;
    static inline SafeEvent<Engine::Action<>> screenObscured;

    static inline std::mutex progress_lock;
    static inline std::shared_ptr<const std::vector<Engine::Action<float>>> progress_listeners;

    friend class TransitionHandler;
};

}  // namespace Tavro::SceneManagement

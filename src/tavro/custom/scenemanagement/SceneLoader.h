#pragma once
#include <optional>
#include <string>

#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/scenes/Scene.h"
#include "tavro/ads/AdPosition.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/custom/scenemanagement/Scenes.h"

namespace Tavro {

// The game's entry to the scene loader in terms of its scene list, with the restart's fade-only transition
// that may show an interstitial, the banner overrides and a scene-changed event. Main thread only.
class SceneLoader : public SceneManagement::SceneLoaderBase {
public:
    using OnSceneLoadedDelegate = Engine::Action<Scenes, Scenes>;

    // The active scene as a member; None for any other scene.
    static Scenes GetCurrentScene();
    // The scene name of a member, or of a text that reads as one ignoring case; None otherwise.
    static Scenes ToScene(const std::string& scene_name);

    using SceneLoaderBase::SwitchToScene;
    static Handler SwitchToScene(Scenes target_scene, float fade_duration = -1.0f);
    static Handler SwitchToScene(Scenes target_scene, float fade_duration, Engine::LoadSceneMode mode);
    static Handler SwitchToScene(Scenes target_scene, SceneManagement::TransitionMethod transition_type,
                                 float fade_duration = -1.0f, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single);

    using SceneLoaderBase::SimulateTransition;
    // Darkens in opaque black, shows an interstitial when show_ads and waits for it to close, then clears and
    // calls on_screen_obscured as the clearing starts.
    static Handler SimulateTransition(Engine::Action<> on_screen_obscured, bool show_ads = true,
                                      float override_duration = -1.0f);

    // Forces the banner's position (Undefined: none), then shows or hides it when visible has a value.
    static void OverrideBannerSettings(std::optional<bool> visible = std::nullopt,
                                       AdPosition pos = AdPosition::Undefined);

    // Listeners get the previous and the new active scene on every change of the active scene. The first
    // listener makes the facade follow the engine's active-scene change; removing the last stops that.
    class SceneLoadedEvent {
    public:
        SceneLoadedEvent& operator+=(OnSceneLoadedDelegate listener);
        SceneLoadedEvent& operator-=(const OnSceneLoadedDelegate& listener);
    };
    static SceneLoadedEvent OnSceneLoaded() { return {}; }

    // Test hook: no listeners, not following the engine.
    static void ResetForTests();

private:
    static void ActiveSceneChanged(Engine::Scene from, Engine::Scene to);
    static const Engine::Action<Engine::Scene, Engine::Scene>& EngineListener();

    static inline Engine::Event<Scenes, Scenes> onSceneLoaded;
    static inline bool follows_engine = false;
};

}  // namespace Tavro

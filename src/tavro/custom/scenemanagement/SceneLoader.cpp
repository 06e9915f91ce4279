/*
 * Translates between the scene enum and the scene names that the base loader and the engine work
 * with: switches pass a member's name down, and the engine's active-scene change comes back up as
 * two members. OnSceneLoaded hands out an object without data whose operators work on static
 * state, so each such object edits the same listener list. The flag follows_engine records whether
 * the engine listener is attached and keeps it from being added twice.
 */
#include "tavro/custom/scenemanagement/SceneLoader.h"

#include "engine/scenes/SceneManager.h"
#include "tavro/ads/AdsManager.h"
#include "tavro/core/Enums.h"
#include "tavro/core/Utils.h"

namespace Tavro {
const Engine::Action<Engine::Scene, Engine::Scene>& SceneLoader::EngineListener() {
    // One instance, so that removing it matches the one added.
    static const Engine::Action<Engine::Scene, Engine::Scene> listener = &ActiveSceneChanged;
    return listener;
}

Scenes SceneLoader::ToScene(const std::string& scene_name) { return Utils::ToEnum<Scenes>(scene_name, Scenes::None); }

Scenes SceneLoader::GetCurrentScene() { return ToScene(GetCurrentSceneName()); }

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, float fade_duration) {
    return SceneLoaderBase::SwitchToScene(Enums::ToString(target_scene), fade_duration);
}

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, float fade_duration, Engine::LoadSceneMode mode) {
    return SceneLoaderBase::SwitchToScene(Enums::ToString(target_scene), fade_duration, mode);
}

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, SceneManagement::TransitionMethod transition_type,
                                                float fade_duration, Engine::LoadSceneMode mode) {
    return SceneLoaderBase::SwitchToScene(Enums::ToString(target_scene), transition_type, fade_duration, mode);
}

SceneLoader::Handler SceneLoader::SimulateTransition(Engine::Action<> on_screen_obscured, bool show_ads,
                                                     float override_duration) {
    // Stays empty when show_ads is false, so the base loader is given no ad step.
    Engine::Action<> ads;
    if (show_ads) ads = &AdsManager::ShowInterstitial;
    return SceneLoaderBase::SimulateTransition(std::move(on_screen_obscured), std::move(ads), override_duration);
}

void SceneLoader::OverrideBannerSettings(std::optional<bool> visible, AdPosition pos) {
    AdsManager::SetBannerPosition(pos);
    // Without a value neither show nor hide is called; the position has been set by then in either
    // case.
    if (!visible) return;
    if (*visible)
        AdsManager::ShowSmallBanner();
    else
        AdsManager::HideSmallBanner();
}

SceneLoader::SceneLoadedEvent& SceneLoader::SceneLoadedEvent::operator+=(OnSceneLoadedDelegate listener) {
    // An empty delegate is dropped here, before it could attach the engine listener for nothing.
    if (!listener) return *this;
    onSceneLoaded.Add(std::move(listener));
    if (!follows_engine) {
        Engine::SceneManager::activeSceneChanged().Add(EngineListener());
        follows_engine = true;
    }
    return *this;
}

SceneLoader::SceneLoadedEvent& SceneLoader::SceneLoadedEvent::operator-=(const OnSceneLoadedDelegate& listener) {
    onSceneLoaded.Remove(listener);
    // The engine listener stays while a single delegate is left.
    if (follows_engine && !onSceneLoaded.HasListeners()) {
        Engine::SceneManager::activeSceneChanged().Remove(EngineListener());
        follows_engine = false;
    }
    return *this;
}

// A scene outside the list, such as the boot scene, reaches the listeners as None.
void SceneLoader::ActiveSceneChanged(Engine::Scene from, Engine::Scene to) {
    onSceneLoaded.Raise(ToScene(from.Name()), ToScene(to.Name()));
}

void SceneLoader::ResetForTests() {
    // The flag must be read before it is cleared below; otherwise the engine listener would stay
    // attached and the next += would add it again.
    if (follows_engine) Engine::SceneManager::activeSceneChanged().Remove(EngineListener());
    onSceneLoaded.Clear();
    follows_engine = false;
}

}  // namespace Tavro

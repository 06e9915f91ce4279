/*
 * Forwards requests for the scene loader to a replaceable set of callbacks, so that callers need
 * not depend on the loader itself. Each public call looks up its hook in the one shared set and
 * runs it if it is filled. Without a hook, a query falls back to a default, while a command is
 * either logged or dropped silently.
 */
#include "tavro/core/scenemanagement/SceneLoaderHooks.h"

#include <utility>

#include "engine/scenes/SceneManager.h"
#include "engine/io/Log.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

SceneLoaderHooks::Hooks& SceneLoaderHooks::Current() {
    static Hooks hooks;
    return hooks;
}

// The set is replaced whole, so a hook left empty in the new set is not inherited from the old
// one. Passing the returned set to Install again restores the earlier state.
SceneLoaderHooks::Hooks SceneLoaderHooks::Install(Hooks hooks) { return std::exchange(Current(), std::move(hooks)); }

bool SceneLoaderHooks::IsLoadingLevel() {
    const auto& hook = Current().isLoadingLevel;
    return hook && hook();
}

std::string SceneLoaderHooks::GetTargetSceneName() {
    if (const auto& hook = Current().getTargetSceneName) return hook();
    return Engine::SceneManager::GetActiveScene().Name();
}

void SceneLoaderHooks::SetTargetScene(const std::string& scene) {
    if (const auto& hook = Current().setTargetScene) {
        hook(scene);
        return;
    }
    TavroDebugExtensions::Error(TavroDebug::SceneLoader,
                                "You can set the target scene only when switching the scene transition.");
}

void SceneLoaderHooks::ChangeLoadProgress(float progress) {
    if (const auto& hook = Current().changeLoadProgress) hook(progress);
}

void SceneLoaderHooks::CompleteOffer(ISceneOffer& offer) {
    if (const auto& hook = Current().completeOffer) hook(offer);
}

void SceneLoaderHooks::SwitchToScene(const std::string& target_scene, float fade_duration) {
    if (const auto& hook = Current().switchToScene) {
        hook(target_scene, fade_duration);
        return;
    }
    Engine::Log::Warning("No scene loader to switch to " + target_scene);
}

}  // namespace Tavro::SceneManagement

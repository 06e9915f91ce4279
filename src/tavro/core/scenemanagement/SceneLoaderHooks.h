#pragma once
#include <functional>
#include <string>

namespace Tavro {
class ISceneOffer;
}

namespace Tavro::SceneManagement {

// What the pending loadables and the scene offers need of the scene loader, which stands above them and
// installs these answers. Until it does, no transition runs. Main thread only.
class SceneLoaderHooks {
public:
    struct Hooks {
        std::function<bool()> isLoadingLevel;
        // The running transition's target, or the active scene's name when none runs.
        std::function<std::string()> getTargetSceneName;
        // Redirects the running transition; the loader reports a call without one.
        std::function<void(const std::string&)> setTargetScene;
        std::function<void(float)> changeLoadProgress;
        // Hands the offer to the running transition.
        std::function<void(ISceneOffer&)> completeOffer;
        std::function<void(const std::string&, float)> switchToScene;
    };

    // Returns the hooks it replaces.
    static Hooks Install(Hooks hooks);

    static bool IsLoadingLevel();
    static std::string GetTargetSceneName();
    static void SetTargetScene(const std::string& scene);
    static void ChangeLoadProgress(float progress);
    static void CompleteOffer(ISceneOffer& offer);
    static void SwitchToScene(const std::string& target_scene, float fade_duration);

private:
    static Hooks& Current();
};

}  // namespace Tavro::SceneManagement

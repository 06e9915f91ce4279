#pragma once
#include <limits>
#include <optional>
#include <string>

#include "tavro/core/scenemanagement/ISceneOffer.h"

namespace Tavro::SceneManagement {

// The base of most offers: an offer scene that the running switch is redirected to, shown at most once per
// interval of game time, only with network reachability and only from the scenes of its list.
class SceneOfferBase : public ISceneOffer {
public:
    static constexpr float default_interval = 65.0f;

    // True when the scene list is absent or empty, else whether the offer scene is invalid.
    bool IsEmpty() override;
    bool IsValid() override { return true; }
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;

    // The running transition's target, or the active scene when none runs.
    static std::string target_scene();

    // Empty, "None", or not in the build.
    bool IsInvalidOfferScene(const std::optional<std::string>& name) const;
    static bool IsInvalidScenesList(const SceneNames* list) { return !list || list->empty(); }
    bool SceneExistInBuild(const std::string& name) const;
    bool IsDelayShowPassed(const std::string& current_scene);

    virtual bool CanBeShown(const std::string& current_scene);
    virtual float Interval(const std::string& current_scene);
    // The subclass's show step.
    virtual OfferReply OnShow(const std::string& current_scene);
    // Called by the subclass when its offer scene has closed: the switch resumes.
    virtual void OnComplete();
    virtual OfferReply OnClose();

protected:
    // Game time of the last completion; the lowest float, so that the first show is never too early.
    float last_show_time = std::numeric_limits<float>::lowest();
    // Shown also for a switch to the scene that is already active.
    bool allowOnSameScene = false;
};

}  // namespace Tavro::SceneManagement

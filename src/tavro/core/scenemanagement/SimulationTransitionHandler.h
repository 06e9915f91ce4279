#pragma once
#include <memory>

#include "engine/events/Action.h"
#include "tavro/core/scenemanagement/TransitionHandler.h"

namespace Tavro::SceneManagement {

// Darkens and clears the screen in opaque black without changing the scene, optionally showing an ad while
// dark. screen_changed runs as the clearing starts, after the ad has closed.
class SimulationTransitionHandler : public TransitionHandler {
public:
    SimulationTransitionHandler(Engine::Action<> screen_changed, Engine::Action<> show_ads, float override_duration);

protected:
    void PrepareTransition() override;
    Engine::Routine LoadAction() override;

private:
    void OnScreenDark();
    static Engine::Routine Load(std::shared_ptr<SimulationTransitionHandler> self);

    Engine::Action<> show_ads;
    Engine::Action<> screen_changed;
};

}  // namespace Tavro::SceneManagement

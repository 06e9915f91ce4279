#pragma once
#include <memory>

#include "engine/events/Action.h"
#include "tavro/core/scenemanagement/SimulationTransitionBase.h"

namespace Tavro::SceneManagement {

// Darkens and clears the screen in opaque black without changing the scene, optionally showing an ad while
// dark. screen_changed runs as the clearing starts, after the ad has closed.
class SimulationTransitionHandler : public SimulationTransitionBase {
public:
    SimulationTransitionHandler(Engine::Action<> screen_changed, Engine::Action<> show_ads, float override_duration);

protected:
    Engine::Routine LoadAction() override;

private:
    void OnScreenDark() override;

    Engine::Action<> show_ads;
};

}  // namespace Tavro::SceneManagement

#pragma once
#include <memory>
#include <string>

#include "engine/events/Action.h"
#include "engine/scenes/AsyncOperation.h"
#include "tavro/core/scenemanagement/SimulationTransitionBase.h"

namespace Tavro::SceneManagement {

// A fade without a scene change that asks the scene offers under a name; an offer may show its scene on top
// of the current one, and the transition goes on when the offer completes.
class SimulationTransitionOffersHandler : public SimulationTransitionBase {
public:
    SimulationTransitionOffersHandler(std::string transition_name, Engine::Action<> screen_changed,
                                      float override_duration);

protected:
    void CompleteOffer(ISceneOffer& offer) override;
    Engine::Routine LoadAction() override;

private:
    void OnScreenDark() override;
    static Engine::Routine ShowOfferScene(std::shared_ptr<SimulationTransitionOffersHandler> self,
                                          Engine::AsyncOperationPtr load);
    static Engine::Routine Load(std::shared_ptr<SimulationTransitionOffersHandler> self);

    std::string transition_name;
};

}  // namespace Tavro::SceneManagement

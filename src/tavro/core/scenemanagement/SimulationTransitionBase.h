#pragma once
#include <memory>
#include <string>

#include "engine/events/Action.h"
#include "engine/routines/Routine.h"
#include "tavro/core/scenemanagement/TransitionHandler.h"

namespace Tavro::SceneManagement {

// A fade in opaque black without a scene change and without a loading indicator; screen_changed runs as the
// clearing starts.
class SimulationTransitionBase : public TransitionHandler {
protected:
    SimulationTransitionBase(std::string name, Engine::Action<> screen_changed, float override_duration);

    // Darkens, then OnScreenDark.
    void PrepareTransition() override;
    virtual void OnScreenDark() = 0;

    // Waits for the pending loadables, the rest of the animation since t0 and the activation permission, then
    // runs beforeComplete, completes and calls screen_changed.
    static Engine::Routine FinishWithoutSceneChange(std::shared_ptr<SimulationTransitionBase> self, double t0,
                                                    Engine::Action<> beforeComplete = {});

    Engine::Action<> screen_changed;
};

}  // namespace Tavro::SceneManagement

#pragma once
#include <memory>
#include <string>

#include "engine/scenes/AsyncOperation.h"
#include "tavro/core/scenemanagement/TransitionHandler.h"

namespace Tavro::SceneManagement {

// The default switch: darken, screen obscured, offers, loadables, the asynchronous load of the target (or of
// the first scene when the target is missing), its activation, and the clearing.
class TransitionHandlerMain : public TransitionHandler {
public:
    TransitionHandlerMain(std::string scene, float duration);

    // Also passed to the running scene load at once.

protected:
    void PrepareTransition() override;
    Engine::Routine LoadAction() override;

private:
    void OnScreenDark();
    static Engine::Routine Load(std::shared_ptr<TransitionHandlerMain> self);

};

}  // namespace Tavro::SceneManagement

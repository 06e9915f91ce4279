#pragma once
#include <memory>
#include <string>

#include "engine/scenes/AsyncOperation.h"
#include "tavro/core/scenemanagement/TransitionHandler.h"

namespace Tavro::SceneManagement {

// A switch that first unloads the current scene into a new empty scene "None", then asks the offers (an ad
// shows over the empty scene) and loads the target.
class TransitionViaEmpty : public TransitionHandler {
public:
    explicit TransitionViaEmpty(std::string scene);


protected:
    void PrepareTransition() override;
    Engine::Routine LoadAction() override;

private:
    void OnScreenDark();
    static Engine::Routine EmptyScene(std::shared_ptr<TransitionViaEmpty> self);
    static Engine::Routine Load(std::shared_ptr<TransitionViaEmpty> self);

    std::string current_scene;
};

}  // namespace Tavro::SceneManagement

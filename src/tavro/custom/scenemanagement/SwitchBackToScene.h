#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"
#include "tavro/custom/scenemanagement/Scenes.h"

namespace Tavro::SceneManagement {

// Switches to a scene on the back key (Escape, the Android back button) while enabled; a set sceneName wins
// over target_scene.
class SwitchBackToScene : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    void ProcessKey(Engine::KeyCode key);
    void Action();

    std::string sceneName;
    Scenes target_scene = Scenes::None;
};

}  // namespace Tavro::SceneManagement

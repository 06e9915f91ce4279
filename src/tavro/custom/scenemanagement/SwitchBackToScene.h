#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "tavro/custom/scenemanagement/Scenes.h"

namespace Tavro::SceneManagement {

// PENDING(BackKeyListener): hears the key through ProcessKey until the listener lands.
// Switches to a scene on the back key (Escape, the Android back button); a set sceneName wins over
// target_scene. It hears the key once the framework's back-key listener lands; until then ProcessKey is its
// entry.
class SwitchBackToScene : public Engine::Behaviour {
public:
    static constexpr int32_t kEscape = 27;

    void ProcessKey(int32_t key);
    void Action();

    std::string sceneName;
    Scenes target_scene = Scenes::None;
};

}  // namespace Tavro::SceneManagement

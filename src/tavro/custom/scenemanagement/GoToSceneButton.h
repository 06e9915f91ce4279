#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystemHandlers.h"
#include "tavro/custom/scenemanagement/Scenes.h"

namespace Tavro::SceneManagement {

// A button that switches to a scene when clicked; a set safeTarget wins over target.
class GoToSceneButton : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& eventData) override { Click(&eventData); }
    // Resets the analytics game mode when resetGameMode, then switches with the default fade.
    void Click(Engine::PointerEventData* eventData = nullptr);

    std::string safeTarget;
    bool resetGameMode = false;
    Scenes target = Scenes::None;
};

}  // namespace Tavro::SceneManagement

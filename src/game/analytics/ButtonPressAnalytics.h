#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Game::Scripts::Analytics {

// Reports each click of the button on its object as the editor-set text.
class ButtonPressAnalytics : public Engine::Behaviour {
public:
    // Editor field: the text sent on a click.
    std::string _eventName;

    void Awake() override;

private:
    void OnClick();
};

}  // namespace Game::Scripts::Analytics

#pragma once
#include "tavro/core/gui/ButtonClickHandler.h"

namespace Tavro {

// Sets the game's pause to pause when clicked. One per object.
class PauseButton : public ButtonClickHandler {
public:
    void OnButtonClick() override;

    bool pause = false;
};

}  // namespace Tavro

#pragma once
#include "tavro/core/gui/ButtonClickHandler.h"

namespace Tavro {

// Toggles the game's pause when clicked. One per object.
class PauseToggleButton : public ButtonClickHandler {
public:
    void OnButtonClick() override;
};

}  // namespace Tavro

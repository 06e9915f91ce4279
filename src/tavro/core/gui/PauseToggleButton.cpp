/*
 * Flips the shared pause state when clicked, whatever set it before.
 */
#include "tavro/core/gui/PauseToggleButton.h"

#include "tavro/core/services/PauseManager.h"

namespace Tavro {

void PauseToggleButton::OnButtonClick() { PauseManager::TogglePause(); }

}  // namespace Tavro

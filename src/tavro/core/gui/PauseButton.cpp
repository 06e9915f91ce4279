/*
 * Hands the button's configured flag to the shared pause manager when clicked.
 */
#include "tavro/core/gui/PauseButton.h"

#include "tavro/core/services/PauseManager.h"

namespace Tavro {

void PauseButton::OnButtonClick() { PauseManager::SetPause(pause); }

}  // namespace Tavro

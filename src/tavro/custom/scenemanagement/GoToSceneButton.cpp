/*
 * Handles a click in two steps: it clears the analytics game mode when asked, then starts the
 * switch, so the reset comes before any scene change.
 */
#include "tavro/custom/scenemanagement/GoToSceneButton.h"

#include "tavro/core/Enums.h"
#include "tavro/core/analytics/AnalyticsManager.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"

namespace Tavro::SceneManagement {

void GoToSceneButton::Click(Engine::PointerEventData*) {
    if (resetGameMode) AnalyticsManager::game_mode = 0;
    SceneLoaderBase::SwitchToScene(!safeTarget.empty() ? safeTarget : Enums::ToString(target), -1.0f);
}

}  // namespace Tavro::SceneManagement

/*
 * Decides from the progress settings whether the steering choice is due, moves the screen manager
 * to its canvas, and on continue sets the flag and raises the completion event. Awake has to run
 * first, since it fetches the settings pointer.
 */
#include "game/levels/ui/UserInputSelectFirstTime.h"

#include "engine/events/Action.h"
#include "engine/ui/Button.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/screenview/CanvasScreenView.h"
#include "game/screenview/ScreenViewManager.h"

namespace Game::Scripts::Levels {

bool UserInputSelectFirstTime::IsNeedToShow() const {
    // Without settings the answer is false, so the choice is skipped.
    return _gameSettings && !_gameSettings->IsSteeringSelectedFirstTime;
}

void UserInputSelectFirstTime::Show() {
    if (_screenViewManager) _screenViewManager->TransitionTo(_canvasScreenView.Get());
}

void UserInputSelectFirstTime::Awake() {
    if (_continueButton) _continueButton->onClick() += Engine::Action<>::Bind(this, &UserInputSelectFirstTime::OnContinue);
    auto* service = Common::GameContext::PlayerProgressService();
    auto* progress = service ? service->Progress() : nullptr;
    if (progress) _gameSettings = &progress->GameSettings;
}

void UserInputSelectFirstTime::OnDestroy() {
    if (_continueButton) _continueButton->onClick() -= Engine::Action<>::Bind(this, &UserInputSelectFirstTime::OnContinue);
}

void UserInputSelectFirstTime::OnContinue() {
    // Set before the event, so a listener that asks IsNeedToShow already gets false.
    if (_gameSettings) _gameSettings->IsSteeringSelectedFirstTime = true;
    OnSelectionCompleted.Raise();
}

}  // namespace Game::Scripts::Levels

/*
 * Turns pointer presses into horn on and off calls on the level's active player, which is looked
 * up again for each signal.
 */
#include "game/levels/ui/SignalButton.h"

#include "game/levels/LevelController.h"
#include "game/vehicles/ISplinePlayerVehicle.h"

namespace Game::Scripts::Levels {

void SignalButton::OnPointerDown(Engine::PointerEventData& /*eventData*/) { Press(); }

void SignalButton::OnPointerUp(Engine::PointerEventData& /*eventData*/) { Release(); }

void SignalButton::Start() { m_levelController = LevelController::Instance(); }

void SignalButton::OnDisable() { Release(); }

void SignalButton::OnApplicationFocus(bool focused) {
    if (!focused) Release();
}

void SignalButton::Press() {
    _isPressed = true;
    Signal(true);
}

void SignalButton::Release() {
    // Pointer up, focus loss and disabling can all follow one press; the flag lets just the first
    // of them send the off signal.
    if (!_isPressed) return;
    _isPressed = false;
    Signal(false);
}

void SignalButton::Signal(bool active) {
    if (!m_levelController) return;
    if (Vehicles::ISplinePlayerVehicle* player = m_levelController->GetActivePlayer()) player->Signal(active);
}

}  // namespace Game::Scripts::Levels

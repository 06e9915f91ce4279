/*
 * Flips a pressed flag on each click, then brings the sprite and the active player's front close
 * light in line with it. The level controller is fetched once in Start, the player anew on every
 * click.
 */
#include "game/levels/ui/HeadlightButton.h"

#include "engine/ui/Image.h"
#include "game/levels/LevelController.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/VehicleLightType.h"

namespace Game::Scripts::Levels {

void HeadlightButton::OnClick() {
    _isPressed = !_isPressed;
    if (_image) _image->SetSprite(_isPressed ? _spriteEnabled.Get() : _spriteDisabled.Get());
    Vehicles::ISplinePlayerVehicle* player = m_levelController ? m_levelController->GetActivePlayer() : nullptr;
    // With no player the flag and sprite have still changed.
    if (!player) return;
    if (_isPressed)
        player->EnableLightType(Vehicles::VehicleLightType::FrontClose);
    else
        player->DisableLightType(Vehicles::VehicleLightType::FrontClose);
}

void HeadlightButton::OnPointerClick(Engine::PointerEventData& /*eventData*/) { OnClick(); }

void HeadlightButton::Start() { m_levelController = LevelController::Instance(); }

}  // namespace Game::Scripts::Levels

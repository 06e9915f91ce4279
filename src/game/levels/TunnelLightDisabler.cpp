/*
 * Sets the directional light's intensity to 0 when the active player's body enters the trigger,
 * and back to the value stored in Awake when it leaves.
 */
#include "game/levels/TunnelLightDisabler.h"

#include "engine/physics/Collider.h"
#include "game/levels/LevelController.h"
#include "game/vehicles/ISplinePlayerVehicle.h"

namespace Game::Scripts::Levels {

void TunnelLightDisabler::Awake() {
    if (const Engine::Light* sun = _directionalLight.Get()) _defLightIntencity = sun->Intensity();
}

bool TunnelLightDisabler::IsActivePlayer(const Engine::Collider* other) {
    auto* level = LevelController::Instance();
    if (!level || !other) return false;
    const Engine::Rigidbody* body = other->AttachedRigidbody();
    const Vehicles::ISplinePlayerVehicle* player = level->GetActivePlayer();
    // Comparing rigidbodies leaves out other vehicles, and the null test on body keeps two missing
    // bodies from counting as a match.
    return body && player && body == player->rigidbody();
}

void TunnelLightDisabler::OnTriggerEnter(Engine::Collider* other) {
    if (!IsActivePlayer(other)) return;
    if (Engine::Light* sun = _directionalLight.Get()) sun->SetIntensity(0.0f);
}

void TunnelLightDisabler::OnTriggerExit(Engine::Collider* other) {
    if (!IsActivePlayer(other)) return;
    if (Engine::Light* sun = _directionalLight.Get()) sun->SetIntensity(_defLightIntencity);
}

}  // namespace Game::Scripts::Levels

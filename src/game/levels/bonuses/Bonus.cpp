/*
 * Narrows trigger contacts down to the active player's own rigidbody, then raises the shared
 * pick-up event and despawns the pick-up.
 */
#include "game/levels/bonuses/Bonus.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/levels/LevelController.h"
#include "game/vehicles/ISplinePlayerVehicle.h"

namespace Game::Scripts::Levels {

void Bonus::OnTriggerEnter(Engine::Collider* other) {
    auto* level = Levels::LevelController::Instance();
    if (!level || !other) return;
    if (!_mask.Contains(other->gameObject()->Layer())) return;
    Engine::Rigidbody* body = other->AttachedRigidbody();
    if (!body) return;
    // The layer mask alone does not decide: the collider must also belong to the rigidbody of the
    // level's active player.
    Vehicles::ISplinePlayerVehicle* player = level->GetActivePlayer();
    if (!player || player->rigidbody() != body) return;
    OnBonusPickUp.Raise(_bonusType);
    Despawn();
}

}  // namespace Game::Scripts::Levels

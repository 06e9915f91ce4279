#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/levels/bonuses/BonusConfig.h"

namespace Game::Scripts::Vehicles {
class PlayerController;
}

namespace Game::Scripts::Levels {

class BonusViewSystem;
class InstantBonusActivator;
class TemporaryBonusActivator;

// Hands every collected bonus to its activator and its HUD view, plays the pick-up sound and tells the quest
// bus. Every temporary bonus ends when the player crashes or is respawned.
class BonusLifecycleController : public Engine::Behaviour, public IBonusConfigVisitor {
public:
    // Editor fields.
    Engine::Ref<BonusViewSystem> _bonusViewSystem;
    std::vector<Engine::Ref<InstantBonusActivator>> _instantBonusActivators;
    std::vector<Engine::Ref<TemporaryBonusActivator>> _temporaryBonusActivators;
    Engine::Ref<Vehicles::PlayerController> _playerController;

    // Stops every running temporary bonus with its stop effect and hides the timer icons; a bonus that has
    // already ended is not ended again, so a run reset may call this before it banks the run's coins.
    void StopAllBonuses();

    void VisitInstantBonusConfig(const InstantBonusConfig& config) override;
    void VisitTemporaryBonusConfig(const TemporaryBonusConfig& config) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Bonus_OnBonusPickUp(BonusType type);
    void PlayerController_OnCrushed(Engine::Vector3 impulse);

    Engine::Ref<Vehicles::PlayerController> m_subscribedPlayerController;
};

}  // namespace Game::Scripts::Levels

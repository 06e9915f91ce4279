#pragma once
#include "engine/core/Ref.h"
#include "game/levels/bonuses/BonusActivator.h"

namespace Game::Scripts::Vehicles {
class SplinePlayerMotorcycle;
}

namespace Game::Scripts::Levels {

// Boosts the player's motorcycle for the duration; nothing when the player rides no such motorcycle.
class MaxPowerBonusActivator : public TemporaryBonusActivator {
protected:
    Engine::Routine BonusRoutine(TemporaryBonusConfig config) override;
    void OnBonusStop() override;

private:
    Vehicles::SplinePlayerMotorcycle* Motorcycle();

    Engine::Ref<Vehicles::SplinePlayerMotorcycle> _splinePlayerMotorcycle;  // found on first use
};

}  // namespace Game::Scripts::Levels

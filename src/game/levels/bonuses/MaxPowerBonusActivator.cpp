/*
 * Sets the boost flag on the active player's motorcycle for the bonus time and clears it when the
 * time is up or the bonus is stopped.
 */
#include "game/levels/bonuses/MaxPowerBonusActivator.h"

#include "game/levels/LevelController.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Game::Scripts::Levels {

// Searches again on each call until a motorcycle is found; from then on the cached reference is
// used.
Vehicles::SplinePlayerMotorcycle* MaxPowerBonusActivator::Motorcycle() {
    if (!_splinePlayerMotorcycle)
        if (LevelController* level = LevelController::Instance())
            if (Vehicles::ISplinePlayerVehicle* player = level->GetActivePlayer())
                _splinePlayerMotorcycle = player->splinePlayerMotorcycle();
    return _splinePlayerMotorcycle.Get();
}

Engine::Routine MaxPowerBonusActivator::BonusRoutine(TemporaryBonusConfig config) {
    Vehicles::SplinePlayerMotorcycle* bike = Motorcycle();
    if (!bike) co_return;
    bike->IsBoostedSpeed = true;
    co_await Engine::WaitSeconds(config.Duration());
    OnBonusStop();
}

void MaxPowerBonusActivator::OnBonusStop() {
    // Takes the cached reference without a new search, so the flag is cleared on the bike that
    // received it.
    if (Vehicles::SplinePlayerMotorcycle* bike = _splinePlayerMotorcycle.Get()) bike->IsBoostedSpeed = false;
}

}  // namespace Game::Scripts::Levels

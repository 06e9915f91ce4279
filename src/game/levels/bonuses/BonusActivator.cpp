/*
 * Starts and stops the single routine of a temporary bonus, so a repeated activation restarts the
 * effect instead of stacking it.
 */
#include "game/levels/bonuses/BonusActivator.h"

namespace Game::Scripts::Levels {

void TemporaryBonusActivator::Activate(const TemporaryBonusConfig& config) {
    // Undoes the old effect first, so the new routine reads its starting values without it.
    StopBonus();
    _bonusRoutine = StartRoutine(BonusRoutine(config));
}

void TemporaryBonusActivator::StopBonus() {
    if (!IsRunning()) return;
    StopRoutine(_bonusRoutine);
    _bonusRoutine = {};
    OnBonusStop();
}

}  // namespace Game::Scripts::Levels

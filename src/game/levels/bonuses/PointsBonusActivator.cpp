/*
 * Adds the activator's own coin amount to the run once, when the bonus is activated.
 */
#include "game/levels/bonuses/PointsBonusActivator.h"

#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"

namespace Game::Scripts::Levels {

// The configuration is not read: the amount comes from _bonusValue. Without a level or reward
// controller nothing is added.
void PointsBonusActivator::Activate(const InstantBonusConfig&) {
    LevelController* level = LevelController::Instance();
    LevelRewardController* rewards = level ? level->rewardController() : nullptr;
    if (rewards) rewards->AddRewardIgnoreMultiplier(Currency::CurrencyType::Coins, _bonusValue, true);
}

}  // namespace Game::Scripts::Levels

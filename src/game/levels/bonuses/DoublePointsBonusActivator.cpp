/*
 * Saves the coin multiplier, doubles it for the bonus time and writes the saved value back,
 * whether the time runs out or the bonus is stopped early.
 */
#include "game/levels/bonuses/DoublePointsBonusActivator.h"

#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"

namespace Game::Scripts::Levels {

LevelRewardController* DoublePointsBonusActivator::RewardController() {
    if (!_levelRewardController)
        if (LevelController* level = LevelController::Instance()) _levelRewardController = level->rewardController();
    return _levelRewardController.Get();
}

Engine::Routine DoublePointsBonusActivator::BonusRoutine(TemporaryBonusConfig config) {
    LevelRewardController* rewards = RewardController();
    if (!rewards) co_return;
    _defaultRewardMultiplier = rewards->GetRewardMultiplier(Currency::CurrencyType::Coins);
    // A multiplier of 1.5 becomes 3 and returns to 1.5 afterwards.
    rewards->SetRewardMultiplier(Currency::CurrencyType::Coins, _defaultRewardMultiplier * 2.0f);
    co_await Engine::WaitSeconds(config.Duration());
    // Reached only when the wait completes; on an early stop the routine is cancelled and
    // StopBonus calls OnBonusStop instead.
    OnBonusStop();
}

void DoublePointsBonusActivator::OnBonusStop() {
    if (LevelRewardController* rewards = RewardController())
        rewards->SetRewardMultiplier(Currency::CurrencyType::Coins, _defaultRewardMultiplier);
}

}  // namespace Game::Scripts::Levels

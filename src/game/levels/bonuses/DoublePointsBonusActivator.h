#pragma once
#include "engine/core/Ref.h"
#include "game/levels/bonuses/BonusActivator.h"

namespace Game::Scripts::Levels {

class LevelRewardController;

// Doubles the run's coin multiplier for the duration, then puts back the value it saved; growth gained during
// the bonus is dropped.
class DoublePointsBonusActivator : public TemporaryBonusActivator {
protected:
    Engine::Routine BonusRoutine(TemporaryBonusConfig config) override;
    void OnBonusStop() override;

private:
    LevelRewardController* RewardController();

    Engine::Ref<LevelRewardController> _levelRewardController;  // found through the level controller
    float _defaultRewardMultiplier = 1.0f;                       // saved at activation
};

}  // namespace Game::Scripts::Levels

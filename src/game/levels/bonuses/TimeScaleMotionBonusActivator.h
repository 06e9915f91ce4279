#pragma once
#include "game/levels/bonuses/BonusActivator.h"

namespace Game::Scripts::Levels {

// The fast-motion bonus: a time-scale entry above 1 for the duration, run out in real time.
class TimeScaleMotionBonusActivator : public TemporaryBonusActivator {
public:
    float _timeScale = 1.25f;  // editor field

protected:
    Engine::Routine BonusRoutine(TemporaryBonusConfig config) override;
};

}  // namespace Game::Scripts::Levels

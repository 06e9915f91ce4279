#pragma once
#include "game/levels/bonuses/BonusActivator.h"

namespace Game::Scripts::Levels {

// Adds a time-scale entry for the duration; the entry runs out by itself in real time.
class SlowMotionBonusActivator : public TemporaryBonusActivator {
public:
    float _timeScale = 0.8f;  // editor field

protected:
    Engine::Routine BonusRoutine(TemporaryBonusConfig config) override;
};

}  // namespace Game::Scripts::Levels

#pragma once
#include "game/levels/bonuses/BonusActivator.h"

namespace Game::Scripts::Levels {

// Adds a time-scale entry of _timeScale for the duration and ends its routine at once: the entry runs out by
// itself in real time, so stopping the bonus undoes nothing.
class TimeScaleBonusActivator : public TemporaryBonusActivator {
public:
    float _timeScale;  // editor field

protected:
    explicit TimeScaleBonusActivator(float timeScale) : _timeScale(timeScale) {}
    Engine::Routine BonusRoutine(TemporaryBonusConfig config) override;
};

}  // namespace Game::Scripts::Levels

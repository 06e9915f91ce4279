/*
 * Supplies the slow-motion default to the shared time-scale activator.
 */
#pragma once
#include "game/levels/bonuses/TimeScaleBonusActivator.h"

namespace Game::Scripts::Levels {

// The slow-motion bonus.
class SlowMotionBonusActivator : public TimeScaleBonusActivator {
public:
    // At 0.8 alone, 5 real seconds advance game time by 4.
    SlowMotionBonusActivator() : TimeScaleBonusActivator(0.8f) {}
};

}  // namespace Game::Scripts::Levels

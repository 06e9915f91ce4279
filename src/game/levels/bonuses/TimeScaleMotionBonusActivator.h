/*
 * Supplies the fast-motion default to the shared time-scale activator.
 */
#pragma once
#include "game/levels/bonuses/TimeScaleBonusActivator.h"

namespace Game::Scripts::Levels {

// The fast-motion bonus.
class TimeScaleMotionBonusActivator : public TimeScaleBonusActivator {
public:
    // At 1.25 alone, 4 real seconds advance game time by 5.
    TimeScaleMotionBonusActivator() : TimeScaleBonusActivator(1.25f) {}
};

}  // namespace Game::Scripts::Levels

/*
 * Passes the time scale and the bonus duration to the TimeScaleController, then ends its routine
 * without waiting.
 */
#include "game/levels/bonuses/SlowMotionBonusActivator.h"

#include "game/levels/TimeScaleController.h"

namespace Game::Scripts::Levels {

Engine::Routine SlowMotionBonusActivator::BonusRoutine(TemporaryBonusConfig config) {
    if (TimeScaleController* timeScale = TimeScaleController::Instance())
        timeScale->MultiplyTimeScale(_timeScale, config.Duration());
    co_return;
}

}  // namespace Game::Scripts::Levels

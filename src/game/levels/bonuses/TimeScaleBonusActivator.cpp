/*
 * Registers the scale with the TimeScaleController, which then keeps the time in place of the
 * routine.
 */
#include "game/levels/bonuses/TimeScaleBonusActivator.h"

#include "game/levels/TimeScaleController.h"

namespace Game::Scripts::Levels {

Engine::Routine TimeScaleBonusActivator::BonusRoutine(TemporaryBonusConfig config) {
    if (TimeScaleController* timeScale = TimeScaleController::Instance())
        timeScale->MultiplyTimeScale(_timeScale, config.Duration());
    // Makes this function a coroutine, as it has nothing to await.
    co_return;
}

}  // namespace Game::Scripts::Levels

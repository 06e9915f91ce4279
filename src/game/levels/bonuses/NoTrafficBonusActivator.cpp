/*
 * Holds the traffic controller's no-enable flag for the bonus time and releases it at the end or
 * on an early stop.
 */
#include "game/levels/bonuses/NoTrafficBonusActivator.h"

#include "game/levels/LevelController.h"
#include "game/traffic/TrafficController.h"

namespace Game::Scripts::Levels {

void NoTrafficBonusActivator::Start() {
    if (LevelController* level = LevelController::Instance()) _trafficController = level->trafficController();
}

Engine::Routine NoTrafficBonusActivator::BonusRoutine(TemporaryBonusConfig config) {
    // Without a traffic controller the routine still waits, so the bonus counts as running for its
    // full time.
    if (Traffic::TrafficController* traffic = _trafficController.Get()) traffic->SetForcedNoEnableTraffic(true);
    co_await Engine::WaitSeconds(config.Duration());
    OnBonusStop();
}

void NoTrafficBonusActivator::OnBonusStop() {
    if (Traffic::TrafficController* traffic = _trafficController.Get()) traffic->SetForcedNoEnableTraffic(false);
}

}  // namespace Game::Scripts::Levels

#pragma once
#include "engine/core/Ref.h"
#include "game/levels/bonuses/BonusActivator.h"

namespace Game::Scripts::Traffic {
class TrafficController;
}

namespace Game::Scripts::Levels {

// Keeps traffic from spawning bots for the duration.
class NoTrafficBonusActivator : public TemporaryBonusActivator {
public:
    void Start() override;

protected:
    Engine::Routine BonusRoutine(TemporaryBonusConfig config) override;
    void OnBonusStop() override;

private:
    Engine::Ref<Traffic::TrafficController> _trafficController;  // from the level controller at start
};

}  // namespace Game::Scripts::Levels

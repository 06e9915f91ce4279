#pragma once
#include "engine/core/Behaviour.h"
#include "game/levels/GameType.h"

namespace Game::Scripts::Levels {

// One game type's rule for what follows a crash. Offline only the None rule runs; the others disable
// themselves.
class AfterDeathBase : public Engine::Behaviour {
public:
    GameType _gameType = GameType::None;

    void TryCallAfterDeath();
    virtual void AfterDeadLogic() = 0;
};

}  // namespace Game::Scripts::Levels

#include "game/levels/AfterDeathBase.h"

namespace Game::Scripts::Levels {

void AfterDeathBase::TryCallAfterDeath() {
    // PENDING(Online): in a room only the rule of the room's game type runs.
    if (_gameType == GameType::None)
        AfterDeadLogic();
    else
        SetEnabled(false);
}

}  // namespace Game::Scripts::Levels

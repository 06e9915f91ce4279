#include "game/levels/AfterDeathBase.h"

#include "game/netcode/NetworkView.h"

namespace Game::Scripts::Levels {

void AfterDeathBase::TryCallAfterDeath() {
    if (Netcode::NetworkView::InRoom()) {
        // PENDING(RoomParams): a rule runs when the room parameters' gameType equals its own; None never does.
        return;
    }
    if (_gameType == GameType::None)
        AfterDeadLogic();
    else
        SetEnabled(false);
}

}  // namespace Game::Scripts::Levels

#include "game/common/GameUtils.h"

#include "game/common/GameContext.h"
#include "tavro/custom/scenemanagement/SceneLoader.h"

namespace Game::Scripts::Common {

void GameUtils::GoToMainMenuFromRace() {
    // PENDING(RealtimeRoom): leave the room (keeping the slot inactive) and stop the automatic scene
    // synchronisation once the realtime client exists; the offline connection manager is never in a room.
    Netcode::IMultiplayerManager* multiplayer = GameContext::MultiplayerManager();
    if (multiplayer && multiplayer->IsConnected()) {
        GameContext::BufferData().IsPlayerLeftFromMultiplayer = true;
        multiplayer->CloseConnection();
    } else {
        GameContext::BufferData().IsPlayerLeftFromMultiplayer = false;
    }
    Tavro::SceneLoader::SwitchToScene(Tavro::Scenes::Garage);
}

}  // namespace Game::Scripts::Common

#pragma once
#include "engine/core/Behaviour.h"
#include "game/netcode/IMultiplayerManager.h"

namespace Game::Scripts::Netcode {

// The game's connection manager: online play connects through the lobby, so this one does nothing.
class MultiplayerManager : public Engine::Behaviour, public IMultiplayerManager {
public:
    void Connect() override {}
    void CloseConnection() override {}
    bool IsConnected() override { return false; }
};

}  // namespace Game::Scripts::Netcode

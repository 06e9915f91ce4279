/*
 * Declares the interface through which a connection is opened, closed and asked for its state.
 */
#pragma once

namespace Game::Scripts::Netcode {

class IMultiplayerManager {
public:
    virtual ~IMultiplayerManager() = default;
    virtual void Connect() = 0;
    virtual void CloseConnection() = 0;
    virtual bool IsConnected() = 0;
};

}  // namespace Game::Scripts::Netcode

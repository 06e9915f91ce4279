#pragma once
#include "engine/core/Behaviour.h"

namespace Game::Scripts::Netcode {

// PENDING(RealtimeRoom): the realtime client's networked view and room state. Offline there is no room and
// every view is the local player's; in a room a view is mine when this client owns it.
class NetworkView : public Engine::Behaviour {
public:
    static bool InRoom() { return s_inRoom; }
    static void SetInRoom(bool inRoom) { s_inRoom = inRoom; }

    bool IsMine() const { return !s_inRoom || m_isMine; }
    void SetIsMine(bool mine) { m_isMine = mine; }

private:
    static inline bool s_inRoom = false;
    bool m_isMine = true;
};

}  // namespace Game::Scripts::Netcode

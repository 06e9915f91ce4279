#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Game::Scripts::Vehicles {
struct OvertakeData;
}

namespace Game::Scripts::Levels {

// Turns a finished pass into coins; reached through the level controller.
class OvertakeHandler : public Engine::Behaviour {
public:
    float m_incomingTrafficRewardMultiplier = 0.5f;  // >= 0; applied to oncoming passes

    // Coins for the pass, floored; 0 when the bike was not faster than the car along its way.
    int32_t HandleOvertake(const Vehicles::OvertakeData& data) const;
};

}  // namespace Game::Scripts::Levels

#pragma once
#include <cstdint>

namespace Game::Scripts::Common {

// Cross-scene flags held by the game context.
struct BufferData {
    bool IsPlayerLeftFromMultiplayer = false;
    bool IsAdsInitialized = false;
    bool IsPlayerLeftFromTutorial = false;
    int32_t RaceSessionCounter = 0;
};

}  // namespace Game::Scripts::Common

#pragma once

namespace Game::Scripts::Common {

// Cross-scene flags held by the game context.
struct BufferData {
    bool IsPlayerLeftFromMultiplayer = false;
    bool IsAdsInitialized = false;
    bool IsPlayerLeftFromTutorial = false;
};

}  // namespace Game::Scripts::Common

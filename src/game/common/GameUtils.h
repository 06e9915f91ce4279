#pragma once

namespace Game::Scripts::Common {

class GameUtils {
public:
    // Leaves the race, and the online connection if any, for the garage.
    static void GoToMainMenuFromRace();
};

}  // namespace Game::Scripts::Common

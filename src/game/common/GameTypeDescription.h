#pragma once
#include <string>

#include "game/levels/GameType.h"

namespace Game::Scripts::Common {

class GameTypeDescription {
public:
    // The game type's text, or "" when it has none.
    static std::string GetDescription(Levels::GameType type);
};

}  // namespace Game::Scripts::Common

#pragma once
#include "game/levels/bonuses/BonusConfig.h"

namespace Game::Scripts::Levels {

// The fixed table of bonus kinds and durations.
class BonusConfigs {
public:
    // The first configuration of that type; null for None or a number outside the table.
    static const BonusConfig* GetBonusConfigOrNull(BonusType type);
};

}  // namespace Game::Scripts::Levels

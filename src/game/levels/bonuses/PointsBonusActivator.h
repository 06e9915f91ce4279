#pragma once
#include <cstdint>

#include "game/levels/bonuses/BonusActivator.h"

namespace Game::Scripts::Levels {

// Adds a fixed number of coins, outside the run's multiplier.
class PointsBonusActivator : public InstantBonusActivator {
public:
    int32_t _bonusValue = 0;  // coins; editor field

    void Activate(const InstantBonusConfig& config) override;
};

}  // namespace Game::Scripts::Levels

/*
 * Numbers the bonus kinds; configurations, activators and views are matched by these values.
 */
#pragma once
#include <cstdint>

namespace Game::Scripts::Levels {

enum class BonusType : int32_t {
    None = 0,
    Points500 = 1,
    Points1500 = 2,
    MaxPower = 3,
    NoTraffic = 4,
    DoublePoints = 5,
    FastMotion = 6,
    SlowMotion = 7,
};

}  // namespace Game::Scripts::Levels

#pragma once
#include <cstdint>

namespace Game::Scripts::Common {

enum class SpeedUnits : int32_t {
    EngineUnit = -1,  // the engine's raw speed unit
    KPH = 0,
    MPH = 1,
};

}  // namespace Game::Scripts::Common

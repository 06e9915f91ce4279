#pragma once
#include <cstdint>

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::Race {

// Only CurrentScore is filled: the rounded amount just added to the run's coins.
struct ScoreEvent : Events::IEventBusEvent {
    int32_t CurrentScore = 0;
    int32_t MaxScore = 0;
    int32_t CurrentDriftScore = 0;
    int32_t MaxDriftScore = 0;
    int32_t CurrentSpeedScore = 0;
    int32_t MaxSpeedScore = 0;
};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::Race

#pragma once

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks {

// For each overtake that pays, after its ScoreEvent.
struct OvertakingEvent : Events::IEventBusEvent {};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks

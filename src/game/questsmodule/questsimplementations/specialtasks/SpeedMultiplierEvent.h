/*
 * A bus event that carries one float, zero unless whoever posts it sets it.
 */
#pragma once

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks {

struct SpeedMultiplierEvent : Events::IEventBusEvent {
    float SpeedMultiplier = 0.0f;
};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks

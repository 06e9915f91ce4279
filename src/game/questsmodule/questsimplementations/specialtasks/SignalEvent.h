/*
 * A bus event with no data: its type alone carries the message.
 */
#pragma once

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks {

struct SignalEvent : Events::IEventBusEvent {};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks

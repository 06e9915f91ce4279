#pragma once

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::BuyContent {

// After a coin purchase of a bike, after its CurrencyEvent.
struct BuyMotorcycleEvent : Events::IEventBusEvent {};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::BuyContent

/*
 * Carries one wallet change to the bus's listeners: the currency type with the from and to values
 * exactly as the wallet reported them.
 */
#pragma once
#include <cstdint>

#include "game/currency/CurrencyType.h"
#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::Currency {

struct CurrencyEvent : Events::IEventBusEvent {
    ::Game::Scripts::Currency::CurrencyType CurrencyType = ::Game::Scripts::Currency::CurrencyType::Undefined;
    int32_t From = 0;
    int32_t To = 0;
};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::Currency

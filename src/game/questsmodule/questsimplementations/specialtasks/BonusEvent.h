#pragma once
#include <cstdint>

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::Scripts::Levels {
// Defined with the bonuses: None 0, Points500 1, Points1500 2, MaxPower 3, NoTraffic 4, DoublePoints 5,
// FastMotion 6, SlowMotion 7.
enum class BonusType : int32_t;
}  // namespace Game::Scripts::Levels

namespace Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks {

// For each picked-up bonus with a configuration, after it was applied.
struct BonusEvent : Events::IEventBusEvent {
    ::Game::Scripts::Levels::BonusType BonusType{};
};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks

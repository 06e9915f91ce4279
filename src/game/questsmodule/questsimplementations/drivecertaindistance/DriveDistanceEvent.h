#pragma once

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::DriveCertainDistance {

// Every physics step of the player's bike: speed times step time (negative while reversing).
struct DriveDistanceEvent : Events::IEventBusEvent {
    float distanceMeters = 0.0f;
};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::DriveCertainDistance

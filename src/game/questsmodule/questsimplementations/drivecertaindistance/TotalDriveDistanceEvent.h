/*
 * An event-bus payload that carries one distance in meters, zero unless whoever posts it fills it
 * in.
 */
#pragma once

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::DriveCertainDistance {

// Never posted.
class TotalDriveDistanceEvent : public Events::IEventBusEvent {
public:
    float distanceMeters = 0.0f;
};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::DriveCertainDistance

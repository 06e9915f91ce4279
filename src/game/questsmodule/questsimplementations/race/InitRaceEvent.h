#pragma once
#include <string>

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::Race {

// The spawned bike's configuration id and the scene name of the map.
struct InitRaceEvent : Events::IEventBusEvent {
    std::string VehicleID;
    std::string RaceName;
};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::Race

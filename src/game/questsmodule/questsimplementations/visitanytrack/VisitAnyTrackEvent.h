#pragma once

#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::VisitAnyTrack {

// Posted once per level start, right before InitRaceEvent.
struct VisitAnyTrackEvent : Events::IEventBusEvent {};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::VisitAnyTrack

#pragma once

namespace Game::QuestsModule::Scripts::Events {

// Marker base of every event type posted on the bus.
struct IEventBusEvent {};

}  // namespace Game::QuestsModule::Scripts::Events

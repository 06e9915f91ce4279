/*
 * Holds the bus as a function-local static, so even callers during static initialization find it
 * built.
 */
#include "game/questsmodule/core/QuestsContext.h"

#include "game/questsmodule/events/EventBus.h"

namespace Game::QuestsModule::Scripts::Core {

Events::EventBus& QuestsContext::EventBus() {
    static Events::EventBus bus;
    return bus;
}

}  // namespace Game::QuestsModule::Scripts::Core

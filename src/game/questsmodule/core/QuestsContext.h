#pragma once

namespace Game::QuestsModule::Scripts::Events {
class EventBus;
}

namespace Game::QuestsModule::Scripts::Core {

// The process-wide bus, made on first touch and kept to the end of the run.
class QuestsContext {
public:
    static Events::EventBus& EventBus();
    // PENDING(QuestSave): QuestsSaveLifecycle, made together with the bus.
};

}  // namespace Game::QuestsModule::Scripts::Core

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"

namespace Game::GameQuestsModule::Scripts {

// Sets up the day's quests from the progress document at start-up; resets them once the day has turned.
class DailyQuestsEntryPoint : public Engine::Behaviour {
public:
    void Initialize();
    // The start of the next local day.
    static Engine::DateTime ProvideResetDateTime();
    bool IsInitialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

}  // namespace Game::GameQuestsModule::Scripts

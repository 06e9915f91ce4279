/*
 * Clears the saved daily quests once their reset time is reached, then stores the next one.
 */
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"

#include "engine/core/Clock.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"

namespace Game::GameQuestsModule::Scripts {

// Date() drops the time of day: 15:30 on the 4th gives 00:00 on the 5th.
Engine::DateTime DailyQuestsEntryPoint::ProvideResetDateTime() { return Engine::Clock::Now().Date().AddDays(1); }

void DailyQuestsEntryPoint::Initialize() {
    // The progress service must already hold its document when this runs.
    auto* service = Game::Scripts::Common::GameContext::PlayerProgressService();
    auto& save = service->Progress()->DailyQuestsSaveData;
    if (Engine::Clock::Now() >= save.ResetDateTime()) {
        save.Clear();
        save.SetResetDateTime(ProvideResetDateTime());
    }
    m_initialized = true;
}

}  // namespace Game::GameQuestsModule::Scripts

/*
 * Checks that a game context without a progress service still registers as the instance, but logs
 * an error and leaves the daily quests uninitialized.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/common/GameContext.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint;
using Game::Scripts::Common::GameContext;

namespace {

class GameContextTest : public TestSupport::EngineTest {};

TEST_F(GameContextTest, WithoutAProgressServiceTheErrorIsLoggedAndTheDailyQuestsDoNotStart) {
    Runner();
    DailyQuestsEntryPoint* quests = nullptr;
    {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<GameContext>();
        quests = go->AddComponent<DailyQuestsEntryPoint>();
        // The quests are wired up while the progress service is left unset, so the absent service
        // is the only reason for them not to start.
        context->m_dailyQuestsEntryPoint = quests;
    }
    EXPECT_TRUE(GameContext::HasInstance());
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "GameContext: no player-progress service is set."));
    EXPECT_FALSE(quests->IsInitialized());
}

}  // namespace

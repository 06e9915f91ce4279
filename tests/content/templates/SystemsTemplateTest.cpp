/*
 * Instantiates the Systems template, adds coins to the wallet and counts the currency events that
 * arrive on the quest bus. One change must give exactly one event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/common/GameContext.h"
#include "game/currency/CurrencyManager.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/currency/CurrencyEvent.h"
#include "support/EngineFixture.h"

namespace {

using Game::QuestsModule::Scripts::Core::QuestsContext;
using Game::QuestsModule::Scripts::Events::EventBus;
using Game::QuestsModule::Scripts::QuestsImplementations::Currency::CurrencyEvent;
using Game::Scripts::Currency::CurrencyType;

class SystemsTemplateTest : public TestSupport::EngineTest {};

TEST_F(SystemsTemplateTest, EachWalletChangeReachesTheQuestBusOnce) {
    std::vector<CurrencyEvent> events;
    const EventBus::Handler<CurrencyEvent> onCurrency = [&](const CurrencyEvent& e) { events.push_back(e); };
    // Listening starts before Systems exists, so a currency event sent during its start-up would
    // also be counted.
    QuestsContext::EventBus().AddListener(onCurrency);
    ASSERT_NE(Engine::Resources::Instantiate("Systems"), nullptr);
    Runner().Step();
    Game::Scripts::Common::GameContext::CurrencyManager()->AddCurrency(CurrencyType::Coins, 12);
    // The handler holds a reference to the local events list, so it has to leave the bus before
    // that list goes out of scope.
    QuestsContext::EventBus().RemoveListener(onCurrency);
    ASSERT_EQ(events.size(), 1u);
    // Only the difference is compared, so the starting balance does not matter: 0 to 12 and 50 to
    // 62 both pass.
    EXPECT_EQ(events[0].To - events[0].From, 12);
}

}  // namespace

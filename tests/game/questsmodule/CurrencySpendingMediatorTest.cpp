/*
 * Checks that balance changes in the wallet reach the quests event bus as CurrencyEvents, once
 * each, through CurrencySpendingMediator. The fixture puts the game context and the wallet on one
 * object and listens on the shared bus, storing what arrives in events. A test adds one or more
 * mediators, changes the wallet and reads events back. The later tests cover two mediators on one
 * wallet and both orders of destroying mediator and wallet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/currency/CurrencyEvent.h"
#include "game/questsmodule/questsimplementations/currency/CurrencySpendingMediator.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::QuestsModule::Scripts::Core::QuestsContext;
using Game::QuestsModule::Scripts::Events::EventBus;
using Game::QuestsModule::Scripts::QuestsImplementations::Currency::CurrencyEvent;
using Game::QuestsModule::Scripts::QuestsImplementations::Currency::CurrencySpendingMediator;
using Game::Scripts::Currency::CurrencyManager;
using Game::Scripts::Currency::CurrencyType;

namespace {

class CurrencySpendingMediatorTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The context's references are assigned inside the scope, so they are in place when the
        // components start up.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<Game::Scripts::Common::GameContext>();
        context->m_playerProgressService =
            go->AddComponent<Game::Scripts::Common::PlayerProgress::PlayerProgressService>();
        context->m_dailyQuestsEntryPoint = go->AddComponent<Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint>();
        wallet = go->AddComponent<CurrencyManager>();
        context->m_currencyManager = wallet;
        QuestsContext::EventBus().AddListener(onCurrency);
    }
    void TearDown() override {
        // The bus is reached through a static call and the handler captures this fixture, so it
        // has to come off before the fixture goes away.
        QuestsContext::EventBus().RemoveListener(onCurrency);
        EngineTest::TearDown();
    }
    CurrencySpendingMediator* AddMediator() {
        auto* mediator = GameObject::Create("Mediator")->AddComponent<CurrencySpendingMediator>();
        // The mediator subscribes in Start, so without this frame a wallet change would not be
        // relayed.
        Runner().Step();  // Start
        return mediator;
    }

    CurrencyManager* wallet = nullptr;
    std::vector<CurrencyEvent> events;
    // Kept as a member so that TearDown can remove the same handler that SetUp added.
    const EventBus::Handler<CurrencyEvent> onCurrency = [this](const CurrencyEvent& e) { events.push_back(e); };
};

// Four calls give two events: adding 0 changes nothing, and removing 31 from a balance of 30 is
// refused. The others report 0 to 30 and 30 to 20, so each From continues the previous To.
TEST_F(CurrencySpendingMediatorTest, RelaysEachRealBalanceChangeOnce) {
    AddMediator();
    wallet->AddCurrency(CurrencyType::Coins, 30);
    wallet->AddCurrency(CurrencyType::Coins, 0);
    EXPECT_FALSE(wallet->RemoveCurrency(CurrencyType::Coins, 31));
    EXPECT_TRUE(wallet->RemoveCurrency(CurrencyType::Coins, 10));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].CurrencyType, CurrencyType::Coins);
    EXPECT_EQ(events[0].From, 0);
    EXPECT_EQ(events[0].To, 30);
    EXPECT_EQ(events[1].From, 30);
    EXPECT_EQ(events[1].To, 20);
}

// The first mediator to start keeps the relay. If both relayed, the one change of 5 would arrive
// twice and be counted double by quests.
TEST_F(CurrencySpendingMediatorTest, ASecondMediatorOnTheSameWalletDoesNotRelayAgain) {
    auto* first = AddMediator();
    auto* second = AddMediator();
    wallet->AddCurrency(CurrencyType::Coins, 5);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(first->IsRelaying());
    EXPECT_FALSE(second->IsRelaying());
}

TEST_F(CurrencySpendingMediatorTest, AMediatorDestroyedBeforeTheWalletUnsubscribes) {
    // Taken before the mediator exists, so the check does not depend on how many other listeners
    // the wallet has.
    const size_t listeners = wallet->currencyChanged.Count();
    auto* mediator = AddMediator();
    ASSERT_EQ(wallet->currencyChanged.Count(), listeners + 1);
    Object::DestroyImmediate(mediator->gameObject());
    EXPECT_EQ(wallet->currencyChanged.Count(), listeners);
    wallet->AddCurrency(CurrencyType::Coins, 5);
    EXPECT_TRUE(events.empty());
    // A new one takes over.
    AddMediator();
    wallet->AddCurrency(CurrencyType::Coins, 5);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(CurrencySpendingMediatorTest, AWalletDestroyedFirstLeavesTheMediatorSafeToDestroy) {
    auto* mediator = AddMediator();
    // Destroys just the component; the object that holds it and the context stays. The mediator is
    // then destroyed with its wallet already gone, the reverse of the order in the test before.
    Object::DestroyImmediate(wallet);
    Object::DestroyImmediate(mediator->gameObject());
    EXPECT_TRUE(events.empty());
}

}  // namespace

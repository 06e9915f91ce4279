/*
 * Checks which analytics events the player and money senders emit, and with what text. The fixture
 * listens to the manager's static log event and collects what arrives in `sent`, while BootContext
 * builds the progress service and wallet that the money sender works with. A money test boots the
 * context before it adds the sender, then changes coins through the wallet or its event, and
 * compares both the collected events and the stored earnings total.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/io/Log.h"
#include "game/analytics/MoneyAnalytics.h"
#include "game/analytics/PlayerAnalytics.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "support/EngineFixture.h"
#include "tavro/core/analytics/AnalyticsManager.h"

namespace {

using Engine::Application;
using Engine::GameObject;
using Engine::Object;
using Game::Scripts::Analytics::MoneyAnalytics;
using Game::Scripts::Analytics::PlayerAnalytics;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Currency::CurrencyManager;
using Game::Scripts::Currency::CurrencyType;
using Tavro::AnalyticsManager;
using Fields = AnalyticsManager::Fields;

// Equality covers name and fields, so an event with no fields at all differs from one whose
// message is empty.
struct Sent {
    std::string name;
    std::optional<Fields> fields;
    bool operator==(const Sent&) const = default;
};

Sent Screen(const std::string& message) { return {"LogScreen", Fields{{"message", message}}}; }

class AnalyticsSendersTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Platform::ResetForTests();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::Android);
        AnalyticsManager::ResetForTests();
        AnalyticsManager::OnLogEvent() += [this](const std::string& name, const std::optional<Fields>& fields) {
            sent.push_back({name, fields});
        };
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The listener captures this fixture, so the manager is reset before the fixture goes
        // away.
        AnalyticsManager::ResetForTests();
        Engine::Platform::ResetForTests();
    }

    // The game context with its progress document and, unless told otherwise, its wallet.
    void BootContext(bool withWallet = true) {
        // Waking waits until the scope ends, so the context's service fields are already filled
        // when its components wake.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<GameContext>();
        progress = go->AddComponent<PlayerProgressService>();
        auto* quests = go->AddComponent<Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint>();
        context->m_playerProgressService = progress;
        context->m_dailyQuestsEntryPoint = quests;
        if (withWallet) {
            // Without a wallet this member keeps its former pointer, so a test must not use it
            // after BootContext(false).
            wallet = go->AddComponent<CurrencyManager>();
            context->m_currencyManager = wallet;
        }
        Object::DontDestroyOnLoad(go);
    }
    MoneyAnalytics* AddMoneyAnalytics(std::vector<int32_t> steps) {
        auto* analytics = GameObject::Create("Money")->AddComponent<MoneyAnalytics>();
        // No build scope here: the steps are assigned after the component has woken but before the
        // frame that runs its Start.
        analytics->_moneySteps = std::move(steps);
        Runner().RunFrames(1);  // Start
        return analytics;
    }
    // A reference, so a test can both plant the stored total and read back what the sender wrote.
    int32_t& StoredTotal() { return progress->Progress()->MoneyAnalytics.TotalEarnings; }

    std::vector<Sent> sent;
    PlayerProgressService* progress = nullptr;
    CurrencyManager* wallet = nullptr;
};

TEST_F(AnalyticsSendersTest, PlayerTextsAreScreenEvents) {
    EXPECT_EQ(PlayerAnalytics::DEATH_PREFIX, "Death");
    EXPECT_EQ(PlayerAnalytics::SELECTED_STEERING_FIRST_TIME, "SelectedSteeringFT");
    EXPECT_EQ(PlayerAnalytics::MPHPREFIX, "M_");
    EXPECT_EQ(PlayerAnalytics::ANALYTICS_VERSION, 0);

    PlayerAnalytics::Log("DeathTruck");
    PlayerAnalytics::Log("");
    PlayerAnalytics::MSend("RoomCreated");
    // The prefix makes even an empty text non-empty, so this event carries the message M_, while
    // Log with an empty text sends no fields.
    PlayerAnalytics::MSend("");
    EXPECT_EQ(sent, (std::vector<Sent>{Screen("DeathTruck"), {"LogScreen", std::nullopt}, Screen("M_RoomCreated"),
                                       Screen("M_")}));
}

TEST_F(AnalyticsSendersTest, MoneyReportsTheNewGroupWhenEarningsCrossAStep) {
    struct Case {
        int32_t stored;
        int32_t earned;
        std::vector<Sent> expected;
    };
    // With steps 100, 500 and 1000, totals below 100 are group 0, 100 to 499 group 1, and 500
    // upward group 2. Going from 50 to 5000 jumps from group 0 to 2 and sends one event for the
    // group reached, not one for each step passed.
    const std::vector<Case> cases = {
        {90, 120, {Screen("Money: 1")}},
        {120, 480, {}},
        {999, 1500, {}},  // both in the last group: passing the last step is never reported
        {50, 5000, {Screen("Money: 2")}},
        {0, 150, {Screen("Money: 1")}},
        {0, 99, {}},
        {99, 100, {Screen("Money: 1")}},
        {1500, 200, {Screen("Money: 1")}},  // a lower total than the stored one is a change of group too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " -> " + std::to_string(c.earned));
        // Wiped before each boot so that no saved value carries over from the case before.
        Engine::Prefs::DeleteAll();
        BootContext();
        auto* analytics = AddMoneyAnalytics({100, 500, 1000});
        sent.clear();
        StoredTotal() = c.stored;
        wallet->AddCurrency(CurrencyType::Coins, c.earned);
        EXPECT_EQ(sent, c.expected);
        EXPECT_EQ(StoredTotal(), c.earned);
        // The listener goes before the wallet it listens to. The wallet shares its object with the
        // context and the progress service, so the second call clears the whole setup for the next
        // case.
        Object::DestroyImmediate(analytics->gameObject());
        Object::DestroyImmediate(wallet->gameObject());
    }
}

TEST_F(AnalyticsSendersTest, MoneyIgnoresSpendingAndOtherCurrencies) {
    BootContext();
    AddMoneyAnalytics({100, 500, 1000});
    wallet->AddCurrency(CurrencyType::Coins, 5000);
    sent.clear();
    // Put back to 0 so that an event wrongly taken as earnings would show as a changed total.
    StoredTotal() = 0;

    wallet->currencyChanged.Raise(CurrencyType::Coins, 5000, 4000);  // a purchase
    wallet->currencyChanged.Raise(CurrencyType::Coins, 5000, 5000);
    wallet->currencyChanged.Raise(CurrencyType::Undefined, 0, 5000);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(StoredTotal(), 0);

    // The event's numbers only show that coins rose. The total stored is the 5000 that AddCurrency
    // put in the wallet, not 4001, and moving from 0 to 5000 is a change from group 0 to 2.
    wallet->currencyChanged.Raise(CurrencyType::Coins, 4000, 4001);
    EXPECT_EQ(sent, std::vector<Sent>{Screen("Money: 2")});
    EXPECT_EQ(StoredTotal(), 5000);
}

TEST_F(AnalyticsSendersTest, GroupIndexOfTotals) {
    BootContext();
    auto* analytics = AddMoneyAnalytics({100, 500, 1000});
    // A total equal to a step already belongs to the next group, as 99 and 100 show. The last step
    // opens no group of its own, so 1000 and the largest int32 stay in group 2.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {-5, 0}, {0, 0}, {99, 0}, {100, 1}, {499, 1}, {500, 2}, {999, 2}, {1000, 2}, {2147483647, 2},
    };
    for (auto [total, group] : cases) EXPECT_EQ(analytics->GetGroupIndex(total), group) << total;

    // Without steps the index is -1, and earning coins then reports nothing.
    analytics->_moneySteps.clear();
    EXPECT_EQ(analytics->GetGroupIndex(0), -1);
    wallet->AddCurrency(CurrencyType::Coins, 5000);
    EXPECT_TRUE(sent.empty());
}

TEST_F(AnalyticsSendersTest, MoneyStopsListeningWhenDestroyedAndWaitsForAWallet) {
    BootContext();
    auto* analytics = AddMoneyAnalytics({100});
    Object::DestroyImmediate(analytics->gameObject());
    wallet->AddCurrency(CurrencyType::Coins, 500);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(wallet->currencyChanged.Count(), 0u);

    Object::DestroyImmediate(wallet->gameObject());
    BootContext(false);
    AddMoneyAnalytics({100});
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "MoneyAnalytics: the game context has no wallet"));
}

}  // namespace

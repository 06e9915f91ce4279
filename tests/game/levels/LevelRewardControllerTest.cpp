/*
 * Checks how a level collects currency, grows its multiplier and pays the sum into the wallet, and
 * how an overtake is turned into coins. Awards go into LevelRewardController's entries, raise a
 * ScoreEvent and update the view's texts; ApplyRewards then moves the amounts to the
 * CurrencyManager. The fixture starts with neither wallet nor view, so a test calls BootWallet or
 * AddView when it needs them, and those without a wallet see amounts and multipliers kept.
 * OvertakeHandler is tested apart from this, from a table of speeds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/common/GameContext.h"
#include "game/currency/CurrencyManager.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/LevelRewardView.h"
#include "game/levels/OvertakeHandler.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/race/ScoreEvent.h"
#include "game/ui/NumericTextAnimation.h"
#include "game/vehicles/OvertakeData.h"
#include "support/EngineFixture.h"

namespace {

using Engine::Application;
using Engine::GameObject;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Currency::CurrencyManager;
using Game::Scripts::Currency::CurrencyType;
using Game::Scripts::Levels::LevelRewardController;
using Game::Scripts::Levels::LevelRewardView;
using Game::Scripts::Levels::OvertakeHandler;
using Game::Scripts::Vehicles::OvertakeData;
using Games::Scripts::UI::NumericTextAnimation;
using Game::QuestsModule::Scripts::Core::QuestsContext;
using Game::QuestsModule::Scripts::QuestsImplementations::Race::ScoreEvent;

class LevelRewardControllerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::BuildScope scope;
        rewards = GameObject::Create("Level")->AddComponent<LevelRewardController>();
        QuestsContext::EventBus().AddListener<ScoreEvent>(onScore);
    }
    void TearDown() override {
        // The bus is reached statically and the listener captures this, so it must be gone before
        // the fixture is destroyed.
        QuestsContext::EventBus().RemoveListener<ScoreEvent>(onScore);
        EngineTest::TearDown();
    }

    // Publishes the wallet through a GameContext; the controller is given no pointer to it.
    void BootWallet() {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<GameContext>();
        wallet = go->AddComponent<CurrencyManager>();
        context->m_currencyManager = wallet;
    }

    // Totals and multipliers shown for "Coins" and "Gems".
    void AddView() {
        Application::BuildScope scope;
        auto* go = GameObject::Create("View");
        view = go->AddComponent<LevelRewardView>();
        // The order fixes the indexes that Total and Mult take: 0 is Coins, 1 is Gems. Both need
        // AddView to have run first.
        for (const char* name : {"Coins", "Gems"}) {
            view->m_rewardTexts.push_back({name, go->AddComponent<NumericTextAnimation>()});
            view->m_multiplierTexts.push_back({name, go->AddComponent<NumericTextAnimation>()});
        }
        rewards->m_view = view;
    }
    NumericTextAnimation* Total(int i) { return view->m_rewardTexts[static_cast<size_t>(i)].m_textAnimation.Get(); }
    NumericTextAnimation* Mult(int i) { return view->m_multiplierTexts[static_cast<size_t>(i)].m_textAnimation.Get(); }

    std::vector<int32_t> scores;
    // Kept as a member so that TearDown can remove the same action that SetUp added. The other
    // five score fields must add up to zero, since an award reports just its own paid amount.
    Engine::Action<const ScoreEvent&> onScore = [this](const ScoreEvent& e) {
        EXPECT_EQ(e.MaxScore + e.CurrentDriftScore + e.MaxDriftScore + e.CurrentSpeedScore + e.MaxSpeedScore, 0);
        scores.push_back(e.CurrentScore);
    };
    LevelRewardController* rewards = nullptr;
    LevelRewardView* view = nullptr;
    CurrencyManager* wallet = nullptr;
};

// A tie goes to the even neighbour: 7.5 pays 8 but 4.5 pays 4. The 1.1 row also pins the product
// to float, because in double it lies slightly above 16.5 and would pay 17.
TEST_F(LevelRewardControllerTest, AwardsRoundHalfToEvenAndGrowTheMultiplier) {
    struct Case {
        float multiplier;
        int32_t amount;
        int32_t paid;
        float growth;
    };
    const Case cases[] = {
        {1.5f, 5, 8, 0.0025f},  // 7.5
        {1.5f, 3, 4, 0.0025f},  // 4.5
        {1.1f, 15, 16, 0.004f},  // 16.5 in float; 16.50000036 in double
        {1.0f, 0, 0, 0.0025f},
        {1.0f, 1000, 1000, 0.99f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        LevelRewardController::CurrencyRewardData& entry = rewards->GetRewardEntry(CurrencyType::Coins);
        rewards->ApplyRewards();  // no wallet: nothing is paid out
        // Set anew in each row, so the growth from the previous row does not carry over.
        rewards->SetRewardMultiplier(CurrencyType::Coins, c.multiplier);
        // Amounts pile up across the rows, 8, 12, 28, 28 and 1028, so the payment is measured as a
        // difference.
        const int32_t before = entry.Reward();
        scores.clear();
        rewards->AddReward(CurrencyType::Coins, c.amount);
        EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins) - before, c.paid);
        // The braces make a list of one element, not a length. An award of 0 must therefore still
        // raise one event, carrying 0.
        EXPECT_EQ(scores, std::vector<int32_t>{c.paid});
        EXPECT_NEAR(rewards->GetRewardMultiplier(CurrencyType::Coins), c.multiplier + c.growth, 1e-5f);
    }
}

TEST_F(LevelRewardControllerTest, FiftyThenFiftyPaysFiftyThenFiftyTwo) {
    rewards->AddReward(CurrencyType::Coins, 50);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 50);
    EXPECT_NEAR(rewards->GetRewardMultiplier(CurrencyType::Coins), 1.04f, 1e-6f);
    // 50 x 1.04 is 52, for a total of 102. The award by name must land in the same entry as the
    // one by enum.
    rewards->AddReward("Coins", 50);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 102);
}

// The default multiplier 1.5 still applies: 10.5 rounds to 10.
TEST_F(LevelRewardControllerTest, IgnoringTheMultiplierNeitherAppliesNorGrowsIt) {
    // The entry's own default is 1.5 and the current multiplier is set to 2. A payment of 14 would
    // mean that the current one was used.
    rewards->m_rewardEntries.emplace_back(CurrencyType::Coins, 1.5f);
    rewards->SetRewardMultiplier(CurrencyType::Coins, 2.0f);
    rewards->AddRewardIgnoreMultiplier(CurrencyType::Coins, 7, false);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 10);
    EXPECT_EQ(scores, std::vector<int32_t>{10});
    EXPECT_EQ(rewards->GetRewardMultiplier(CurrencyType::Coins), 2.0f);
}

TEST_F(LevelRewardControllerTest, StartAndResettingPutTheMultipliersAndTheirTextsBackToOne) {
    rewards->SetRewardMultiplier(CurrencyType::Coins, 2.0f);
    rewards->ResetMultiplyers();  // no wallet: kept
    EXPECT_EQ(rewards->GetRewardMultiplier(CurrencyType::Coins), 2.0f);

    BootWallet();
    AddView();
    // With no duration the texts take their new value at once, so they can be checked without
    // running frames.
    view->m_defaultAnimationDuration = 0.0f;
    rewards->SetRewardMultiplier(CurrencyType::Coins, 3.0f);
    ASSERT_EQ(Mult(0)->GetCurrentValueAsFloat(), 3.0f);
    rewards->ResetMultiplyers();
    EXPECT_EQ(rewards->GetRewardMultiplier(CurrencyType::Coins), 1.0f);
    EXPECT_EQ(Mult(0)->GetCurrentValueAsFloat(), 1.0f);

    rewards->SetRewardMultiplier(CurrencyType::Coins, 3.0f);
    // No frame has run in this test so far, so the controller's start is still to come and must
    // undo the 3 by itself.
    Runner().RunFrames(1);  // the controller starts
    EXPECT_EQ(rewards->GetRewardMultiplier(CurrencyType::Coins), 1.0f);
    EXPECT_EQ(Mult(0)->GetCurrentValueAsFloat(), 1.0f);
}

// The controller still refers to the view after it is gone, so each of the calls below has to
// notice that and skip the texts while the amounts go on working.
TEST_F(LevelRewardControllerTest, AViewDestroyedFirstIsLeftAlone) {
    BootWallet();
    AddView();
    Engine::Object::Destroy(view->gameObject());
    view = nullptr;
    // Destroy takes effect with the frame, so the calls must come after it to meet a view that is
    // really gone.
    Runner().RunFrames(1);  // freed
    rewards->AddReward(CurrencyType::Coins, 10);
    rewards->AddRewardIgnoreMultiplier(CurrencyType::Coins, 5, true);
    rewards->AddRewardMultiplier(CurrencyType::Coins, 1.0f);
    rewards->SetRewardMultiplier(CurrencyType::Coins, 2.0f);
    rewards->ApplyRewards();
    rewards->ResetMultiplyers();
    // 10 at multiplier 1 plus 5 at the default of 1. The multiplier changes come after both awards
    // and must not alter what is already collected.
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), 15);
}

TEST_F(LevelRewardControllerTest, AnUnknownCurrencyHasNoAmountUntilAwarded) {
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 0);
    // Asking for an amount must not add an entry as a side effect; the first award does that.
    EXPECT_TRUE(rewards->m_rewardEntries.empty());
    rewards->AddReward("Gems", 3);
    ASSERT_EQ(rewards->m_rewardEntries.size(), 1u);
    EXPECT_EQ(rewards->m_rewardEntries[0].Currency(), "Gems");
    EXPECT_EQ(rewards->m_rewardEntries[0].Reward(), 3);
}

TEST_F(LevelRewardControllerTest, BankingTwicePaysOnceAndResetsTheMultiplier) {
    BootWallet();
    rewards->AddReward(CurrencyType::Coins, 50);
    rewards->ApplyRewards();
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), 50);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 0);
    // The award had raised it to 1.04, so this shows that banking puts it back.
    EXPECT_EQ(rewards->GetRewardMultiplier(CurrencyType::Coins), 1.0f);
    // The amount is zero by now, so a second call has nothing to add and the wallet stays at 50.
    rewards->ApplyRewards();
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), 50);
}

TEST_F(LevelRewardControllerTest, BankingWithoutAWalletKeepsTheAmounts) {
    rewards->AddReward(CurrencyType::Coins, 50);
    rewards->ApplyRewards();
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 50);
}

TEST_F(LevelRewardControllerTest, BankingResetsTheTextsOnlyOfCurrenciesThatBanked) {
    BootWallet();
    AddView();
    view->m_defaultAnimationDuration = 0.0f;
    rewards->AddReward(CurrencyType::Coins, 10);
    // Gives Gems an entry with nothing in it, so the controller meets it while banking and has to
    // pass it over.
    rewards->GetRewardEntry("Gems");
    // Written straight to the view, so the texts hold values that a needless reset would wipe out.
    view->SetReward("Gems", 7);
    view->SetRewardMultiplier("Gems", 2.0f);
    ASSERT_EQ(Total(0)->GetCurrentValueAsInt(), 10);
    rewards->ApplyRewards();
    EXPECT_EQ(Total(0)->GetCurrentValueAsInt(), 0);
    EXPECT_EQ(Mult(0)->GetCurrentValueAsFloat(), 1.0f);
    EXPECT_EQ(Total(1)->GetCurrentValueAsInt(), 7);
    EXPECT_EQ(Mult(1)->GetCurrentValueAsFloat(), 2.0f);
}

using OvertakeHandlerTest = TestSupport::EngineTest;

// Coins are the overtaker's mean speed minus the car's mean speed times the mean dot, halved for
// an oncoming car and floored. With speeds 20 and 21 against 10 that is 20.5 - 10 = 10.5, paying
// 10, or (20.5 + 10) x 0.5 = 15.25, paying 15. Being slower at either end pays 0: with 20 and 9
// the mean of 14.5 still beats 10, so comparing means would not be enough.
TEST_F(OvertakeHandlerTest, ScoresThePassFromTheSpeedsAlongTheCarsWay) {
    struct Case {
        float ownIn, ownOut, carIn, carOut, dotIn, dotOut;
        int32_t coins;
    };
    const Case cases[] = {
        {20, 20, 10, 10, 1, 1, 10},
        {20, 20, 10, 10, -1, -1, 15},  // oncoming: (20 + 10) x 0.5
        {20, 9, 10, 10, 1, 1, 0},      // slower than the car at the exit
        {9, 20, 10, 10, 1, 1, 0},      // slower than the car at the entry
        {20, 21, 10, 10, 1, 1, 10},    // 10.5 floors
        {20, 21, 10, 10, -1, -1, 15},  // 15.25 floors
        {20, 20, 10, 10, 0.5f, -1, 11},  // average -0.25: (20 + 2.5) x 0.5 floors
    };
    Application::BuildScope scope;
    auto& handler = *GameObject::Create("Level")->AddComponent<OvertakeHandler>();
    for (const Case& c : cases) {
        OvertakeData data;
        // In each pair the entry value comes first and the exit value second.
        data.m_overtakerSpeeds = {c.ownIn, c.ownOut};
        data.m_overtakenSpeeds = {c.carIn, c.carOut};
        data.m_dots = {c.dotIn, c.dotOut};
        EXPECT_EQ(handler.HandleOvertake(data), c.coins) << c.ownIn << " " << c.ownOut << " " << c.dotIn;
    }
}

}  // namespace

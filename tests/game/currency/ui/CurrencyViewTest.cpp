/*
 * Drives an on-screen currency label frame by frame and compares its text with the balance in the
 * wallet. The fixture builds one object that holds the context, its services and the wallet, and
 * MakeView puts a label on top of that. The tests then change the balance and step the runner,
 * since a new balance is counted up to over m_animationTime seconds and not shown at once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/currency/ui/CurrencyView.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Currency::CurrencyManager;
using Game::Scripts::Currency::CurrencyType;
using Game::Scripts::Currency::UI::CurrencyView;

namespace {

class CurrencyViewTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scope stays open until the context's fields are assigned, so the components wake
        // with their services in place.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<Game::Scripts::Common::GameContext>();
        context->m_playerProgressService =
            go->AddComponent<Game::Scripts::Common::PlayerProgress::PlayerProgressService>();
        context->m_dailyQuestsEntryPoint = go->AddComponent<Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint>();
        wallet = go->AddComponent<CurrencyManager>();
        context->m_currencyManager = wallet;
    }
    // The object is inactive while its fields are set, so the view first becomes active with its
    // text and duration known. Each call points the shared text member at the newest label.
    CurrencyView* MakeView(float seconds) {
        auto* go = UI::CreateObject("Coins")->gameObject();
        go->SetActive(false);
        text = go->AddComponent<Text>();
        auto* view = go->AddComponent<CurrencyView>();
        view->m_currencyText = text;
        view->m_animationTime = seconds;
        go->SetActive(true);
        return view;
    }
    CurrencyManager* wallet = nullptr;
    Text* text = nullptr;
};

TEST_F(CurrencyViewTest, ShowsTheBalanceAndCountsToEachNewOne) {
    auto& runner = Runner();
    runner.SetFrameTime(0.1f);
    wallet->AddCurrency(CurrencyType::Coins, 100);
    // The balance is already 100 when the view appears, so it is shown at once, with no count from
    // zero.
    auto* view = MakeView(1.0f);
    EXPECT_EQ(text->GetText(), "100");
    wallet->AddCurrency(CurrencyType::Coins, 100);
    runner.RunFrames(5);
    // Five frames of 0.1 s are half of the one-second count. The test asks only for a value
    // strictly between the two balances, so it doesn't fix the curve. Six more frames make 1.1 s,
    // past the end.
    int mid = view->ShownValue();
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 200);
    EXPECT_EQ(text->GetText(), std::to_string(mid));
    runner.RunFrames(6);
    EXPECT_EQ(text->GetText(), "200");
}

TEST_F(CurrencyViewTest, DisablingCompletesTheCountAndIgnoresLaterChanges) {
    auto& runner = Runner();
    runner.SetFrameTime(0.1f);
    auto* view = MakeView(2.0f);
    wallet->AddCurrency(CurrencyType::Coins, 50);
    runner.RunFrames(2);
    // Only 0.2 s of the 2 s count have passed, so the jump to 50 comes from disabling.
    view->gameObject()->SetActive(false);
    EXPECT_EQ(text->GetText(), "50");
    wallet->AddCurrency(CurrencyType::Coins, 25);
    // Thirty frames are 3 s, longer than a whole count, so a view that still listened would have
    // reached 75.
    runner.RunFrames(30);
    EXPECT_EQ(text->GetText(), "50");
    view->gameObject()->SetActive(true);  // re-reads the balance
    EXPECT_EQ(text->GetText(), "75");
}

TEST_F(CurrencyViewTest, OtherCurrenciesAndAMissingWalletChangeNothing) {
    auto& runner = Runner();
    auto* view = MakeView(0.5f);
    view->m_type = CurrencyType::Coins;
    wallet->AddCurrency(CurrencyType::Undefined, 10);
    runner.RunFrames(60);
    EXPECT_EQ(text->GetText(), "0");
    // The wallet shares its object with the context, so both go. A view made now has no balance to
    // read and leaves its text untouched.
    Object::DestroyImmediate(wallet->gameObject());
    auto* orphan = MakeView(0.5f);
    EXPECT_EQ(orphan->ShownValue(), 0);
    EXPECT_EQ(text->GetText(), "");
}

}  // namespace

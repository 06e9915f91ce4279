/*
 * Listens to the wallet and reports when lifetime coin earnings reach a new group. Start
 * subscribes and OnDestroy unsubscribes; the total stored in the progress is the baseline for each
 * comparison.
 */
#include "game/analytics/MoneyAnalytics.h"

#include <string>

#include "engine/events/Action.h"
#include "engine/io/Log.h"
#include "game/analytics/PlayerAnalytics.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/currency/CurrencyManager.h"

namespace Game::Scripts::Analytics {

using Listener = Engine::Action<Currency::CurrencyType, int32_t, int32_t>;

// With steps 100, 500, 1000: 50 gives 0, 100 gives 1, 700 gives 2, and 5000 also gives 2, so
// passing the last step is not a change of group.
int32_t MoneyAnalytics::GetGroupIndex(int32_t total) const {
    for (size_t i = 0; i < _moneySteps.size(); ++i)
        if (total < _moneySteps[i]) return static_cast<int32_t>(i);
    return static_cast<int32_t>(_moneySteps.size()) - 1;
}

void MoneyAnalytics::Start() {
    _currencyManager = Common::GameContext::CurrencyManager();
    auto* wallet = _currencyManager.Get();
    if (!wallet) {
        Engine::Log::Warning("MoneyAnalytics: the game context has no wallet; coin earnings are not reported.", this);
        return;
    }
    wallet->currencyChanged += Listener::Bind(this, &MoneyAnalytics::OnCurrencyChanged);
}

void MoneyAnalytics::OnDestroy() {
    // The wallet may be gone before this object, in which case there is nothing to unsubscribe
    // from.
    if (auto* wallet = _currencyManager.Get())
        wallet->currencyChanged -= Listener::Bind(this, &MoneyAnalytics::OnCurrencyChanged);
    _currencyManager.Reset();
}

void MoneyAnalytics::OnCurrencyChanged(Currency::CurrencyType type, int32_t from, int32_t to) {
    if (type != Currency::CurrencyType::Coins || to <= from) return;
    auto* wallet = _currencyManager.Get();
    auto* progress = Common::GameContext::Progress();
    if (!wallet || !progress) return;

    const int32_t total = wallet->GetTotalEarnings(Currency::CurrencyType::Coins);
    const int32_t newGroup = GetGroupIndex(total);
    // Must be read before the stored total is overwritten. A jump over several groups is reported
    // once: from 90 to 600 with those steps sends only "Money: 2".
    const int32_t oldGroup = GetGroupIndex(progress->MoneyAnalytics.TotalEarnings);
    progress->MoneyAnalytics.TotalEarnings = total;
    if (newGroup != oldGroup) PlayerAnalytics::Log("Money: " + std::to_string(newGroup));
}

}  // namespace Game::Scripts::Analytics

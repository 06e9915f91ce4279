/*
 * Collects a run's rewards per currency and moves them to the wallet on request. Awards find or
 * create an entry, scale the amount, add it to the entry's total, publish it as a score and then
 * refresh the view if there is one. ApplyRewards empties the totals into the wallet and starts the
 * multipliers again from 1. Entries are matched by currency name, so enum and text callers reach
 * the same one.
 */
#include "game/levels/LevelRewardController.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Saturating.h"
#include "game/common/GameContext.h"
#include "game/currency/CurrencyManager.h"
#include "game/levels/LevelRewardView.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/race/ScoreEvent.h"

namespace Game::Scripts::Levels {
namespace {

using Currency::CurrencyType;

// The instance is checked first because banking can be requested when no game context exists;
// callers treat null as "do nothing".
Currency::CurrencyManager* Wallet() {
    return Common::GameContext::HasInstance() ? Common::GameContext::CurrencyManager() : nullptr;
}

// Carries the single award, not the run's total, so a listener that wants a sum has to add the
// events up.
void PublishScore(int32_t score) {
    QuestsModule::Scripts::QuestsImplementations::Race::ScoreEvent event;
    event.CurrentScore = score;
    QuestsModule::Scripts::Core::QuestsContext::EventBus().Invoke(event);
}

}  // namespace

LevelRewardController::CurrencyRewardData::CurrencyRewardData(CurrencyType currency, float defaultMultiplier)
    : m_currency(Currency::CurrencyTypeName(currency)), m_defaultMultiplier(defaultMultiplier) {}

LevelRewardController::CurrencyRewardData::CurrencyRewardData(std::string currency, float defaultMultiplier)
    : m_currency(std::move(currency)), m_defaultMultiplier(defaultMultiplier) {}

LevelRewardController::CurrencyRewardData& LevelRewardController::GetRewardEntry(CurrencyType currency) {
    return GetRewardEntry(Currency::CurrencyTypeName(currency));
}

LevelRewardController::CurrencyRewardData& LevelRewardController::GetRewardEntry(std::string_view currency) {
    for (auto& entry : m_rewardEntries)
        if (entry.m_currency == currency) return entry;
    // Appending can move the whole vector, so a reference from an earlier call must not be used
    // after this.
    return m_rewardEntries.emplace_back(std::string(currency), 1.0f);
}

int32_t LevelRewardController::GetAmountOfCurrency(CurrencyType currency) const {
    const std::string_view name = Currency::CurrencyTypeName(currency);
    for (const auto& entry : m_rewardEntries)
        if (entry.m_currency == name) return entry.m_accumulatedReward;
    return 0;
}

float LevelRewardController::GetRewardMultiplier(CurrencyType currency) {
    // Asking about an unknown currency appends an entry and returns 1, unlike GetAmountOfCurrency,
    // which leaves the list alone.
    return GetRewardEntry(currency).m_accumulatedMultiplier;
}

void LevelRewardController::AddReward(CurrencyType currency, int32_t amount) {
    Award(GetRewardEntry(currency), amount);
}

void LevelRewardController::AddReward(std::string_view currency, int32_t amount) {
    Award(GetRewardEntry(currency), amount);
}

void LevelRewardController::Award(CurrencyRewardData& entry, int32_t amount) {
    // Uses the multiplier as it stood before this award: 50 coins at default 1 and run multiplier
    // 1.2 give 60.
    const float product = entry.m_defaultMultiplier * static_cast<float>(amount) * entry.m_accumulatedMultiplier;
    const int32_t awarded = Engine::Mathf::RoundToInt(product);
    // Saturating, so a huge total stops at the int32 limit instead of wrapping to a negative one.
    entry.m_accumulatedReward = Engine::SaturatingAdd(entry.m_accumulatedReward, awarded);
    PublishScore(awarded);
    // Growth pulls the multiplier towards a tenth of the amount, with a floor of 0.0025. From 1.2,
    // an amount of 50 adds (5 - 1.2) * 0.01 = 0.038; an amount of 10 would give -0.002, so the
    // floor applies and the result is 1.2025.
    const float growth = (static_cast<float>(amount) * 0.1f - entry.m_accumulatedMultiplier) * 0.01f;
    entry.m_accumulatedMultiplier += std::max(growth, 0.0025f);
    LevelRewardView* view = m_view.Get();
    if (!view) return;
    view->SetRewardWithAnimation(entry.m_currency, entry.m_accumulatedReward);
    view->SetRewardMultiplierWithAnimation(entry.m_currency, entry.m_accumulatedMultiplier);
    view->ShowRewardView(awarded);
}

void LevelRewardController::AddRewardIgnoreMultiplier(CurrencyType currency, int32_t amount, bool withAnimation) {
    CurrencyRewardData& entry = GetRewardEntry(currency);
    // With default multiplier 2, an amount of 30 gives 60 whatever the run's multiplier is.
    const int32_t awarded = Engine::Mathf::RoundToInt(entry.m_defaultMultiplier * static_cast<float>(amount));
    entry.m_accumulatedReward = Engine::SaturatingAdd(entry.m_accumulatedReward, awarded);
    PublishScore(awarded);
    LevelRewardView* view = m_view.Get();
    // Without animation the reward still counts and is published; only the view is not told.
    if (!view || !withAnimation) return;
    view->SetRewardWithAnimation(entry.m_currency, entry.m_accumulatedReward);
    view->ShowRewardView(awarded);
}

void LevelRewardController::AddRewardMultiplier(CurrencyType currency, float value) {
    CurrencyRewardData& entry = GetRewardEntry(currency);
    entry.m_accumulatedMultiplier += value;
    if (LevelRewardView* view = m_view.Get())
        view->SetRewardMultiplierWithAnimation(entry.m_currency, entry.m_accumulatedMultiplier);
}

void LevelRewardController::SetRewardMultiplier(CurrencyType currency, float value) {
    CurrencyRewardData& entry = GetRewardEntry(currency);
    entry.m_accumulatedMultiplier = value;
    if (LevelRewardView* view = m_view.Get())
        view->SetRewardMultiplierWithAnimation(entry.m_currency, entry.m_accumulatedMultiplier);
}

void LevelRewardController::ApplyRewards() {
    Currency::CurrencyManager* wallet = Wallet();
    // Returns before touching any entry, so the amounts can still be banked by a later call.
    if (!wallet) return;
    for (auto& entry : m_rewardEntries) {
        entry.m_accumulatedMultiplier = 1.0f;
        const int32_t taken = entry.m_accumulatedReward;
        // Zeroed before the wallet is called, so a repeated call finds nothing left to pay out.
        entry.m_accumulatedReward = 0;
        // A zero or negative total never reaches the wallet; a negative one is dropped, not
        // charged.
        if (taken <= 0) continue;
        wallet->AddCurrency(std::string_view(entry.m_currency), taken);
        if (LevelRewardView* view = m_view.Get()) view->SetReward(entry.m_currency, 0);
        ResetMultiplier(entry);
    }
}

void LevelRewardController::ResetMultiplyers() {
    if (!Wallet()) return;
    for (auto& entry : m_rewardEntries) ResetMultiplier(entry);
}

void LevelRewardController::Start() {
    // Without a view the entries keep their initial multipliers; with one, each is set to 1 and
    // its text is shown without animation.
    if (!m_view) return;
    for (auto& entry : m_rewardEntries) ResetMultiplier(entry);
}

void LevelRewardController::ResetMultiplier(CurrencyRewardData& entry) {
    entry.m_accumulatedMultiplier = 1.0f;
    if (LevelRewardView* view = m_view.Get()) view->SetRewardMultiplier(entry.m_currency, 1.0f);
}

}  // namespace Game::Scripts::Levels

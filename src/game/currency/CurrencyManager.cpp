/*
 * Holds the balances in memory and mirrors the coin record into the preferences store. A change
 * replaces the record, writes the coin keys, marks the wallet dirty and then raises
 * currencyChanged; Flush later saves the store if the mark is set. Awake has to run before the
 * first query or change, because it discards all records and rebuilds only the coins from their
 * keys.
 */
#include "game/currency/CurrencyManager.h"

#include <algorithm>

#include "engine/events/Action.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/math/Saturating.h"
#include "engine/scenes/SceneManager.h"

namespace Game::Scripts::Currency {
void CurrencyManager::Awake() {
    m_currencies.clear();
    // Room for two records, so the first one added after the coins does not reallocate the vector.
    m_currencies.reserve(2);
    const int32_t balance = ReadStoredInt(m_coinsPrefsKey);
    const int32_t earnings = ReadStoredInt(m_coinsTotalEarnings);
    m_currencies.emplace_back(CurrencyType::Coins, balance, earnings);
}

void CurrencyManager::OnEnable() {
    Engine::SceneManager::activeSceneChanged().Add(
        Engine::Action<Engine::Scene, Engine::Scene>::Bind(this, &CurrencyManager::OnActiveSceneChanged));
}

void CurrencyManager::OnDisable() {
    // Removal is given a newly bound action, so target and method must stay the same pair that
    // OnEnable added.
    Engine::SceneManager::activeSceneChanged().Remove(
        Engine::Action<Engine::Scene, Engine::Scene>::Bind(this, &CurrencyManager::OnActiveSceneChanged));
}

int32_t CurrencyManager::ReadStoredInt(const std::string& key) const {
    if (!Engine::Prefs::HasKey(key)) return 0;
    // Reading twice with different defaults tells the cases apart: a stored 0 answers 0 both
    // times, while a key of another type answers 0 and then 1, which logs the error.
    const int32_t value = Engine::Prefs::GetInt(key, 0);
    // A key of another type reads as the default, whichever default is asked for.
    if (value == 0 && Engine::Prefs::GetInt(key, 1) == 1)
        Engine::Log::Error("CurrencyManager: the preference \"" + key + "\" does not hold an integer; it reads as 0.",
                           this);
    return value;
}

CurrencyRecord* CurrencyManager::Find(CurrencyType type) {
    auto it = std::find_if(m_currencies.begin(), m_currencies.end(),
                           [type](const CurrencyRecord& r) { return r.currencyType() == type; });
    return it == m_currencies.end() ? nullptr : &*it;
}

// The non-const search changes nothing, so going through it from a const method is sound.
const CurrencyRecord* CurrencyManager::Find(CurrencyType type) const {
    return const_cast<CurrencyManager*>(this)->Find(type);
}

int32_t CurrencyManager::GetCurrency(CurrencyType type) const {
    const auto* record = Find(type);
    return record ? record->amount() : 0;
}

int32_t CurrencyManager::GetCurrency(std::string_view name) const {
    auto it = std::find_if(m_currencies.begin(), m_currencies.end(),
                           [name](const CurrencyRecord& r) { return r.rawCurrencyType() == name; });
    return it == m_currencies.end() ? 0 : it->amount();
}

int32_t CurrencyManager::GetTotalEarnings(CurrencyType type) const {
    const auto* record = Find(type);
    return record ? record->TotalEarnings() : 0;
}

void CurrencyManager::AddCurrency(CurrencyType type, int32_t delta) {
    // A zero change creates no record and raises no event.
    if (delta == 0) return;
    int32_t from = 0;
    int32_t to = delta;
    // These starting values serve a type without a record: adding -5 gives it a balance of -5 and
    // earnings of 0.
    int32_t earnings = std::max(delta, 0);
    if (auto* record = Find(type)) {
        from = record->amount();
        // The sum is taken in 64 bits so that it cannot overflow before the cast limits it. From
        // 2147483600, adding 100 stops at 2147483647, and the earnings grow by the 47 gained, not
        // by 100.
        to = Engine::SaturatingCast<int32_t>(int64_t{from} + delta);
        if (to == from) return;  // already at the limit
        // Earnings count what the balance actually gained.
        earnings = Engine::SaturatingCast<int32_t>(int64_t{record->TotalEarnings()} +
                                                   std::max<int64_t>(int64_t{to} - from, 0));
        *record = CurrencyRecord(type, to, earnings);
    } else {
        m_currencies.emplace_back(type, to, earnings);
    }
    // Only coins have keys in the store; a record of another type lasts until the next Awake.
    if (type == CurrencyType::Coins) {
        Engine::Prefs::SetInt(m_coinsPrefsKey, to);
        Engine::Prefs::SetInt(m_coinsTotalEarnings, earnings);
    }
    m_isDirty = true;
    // Raised last and from local values: a handler that asks for the balance gets the new one, and
    // a handler that adds a record may move the vector without affecting this call.
    currencyChanged.Raise(type, from, to);
}

void CurrencyManager::AddCurrency(std::string_view type, int32_t delta) {
    if (delta == 0) return;
    if (auto parsed = ParseCurrencyType(type)) AddCurrency(*parsed, delta);
}

bool CurrencyManager::RemoveCurrency(CurrencyType type, int32_t delta) {
    // Removing nothing succeeds even for a type without a record, so a price of 0 can be paid in
    // any currency.
    if (delta == 0) return true;
    if (delta < 0) {
        Engine::Log::Error("CurrencyManager: refused to remove a negative amount (" + std::to_string(delta) +
                               ") of " + std::string(CurrencyTypeName(type)) + ".",
                           this);
        return false;
    }
    auto* record = Find(type);
    if (!record) return false;
    const int32_t from = record->amount();
    // The amount is positive here, so once this check passes the new balance lies between 0 and
    // the old one.
    if (from < delta) return false;
    const int32_t to = from - delta;
    *record = CurrencyRecord(type, to, record->TotalEarnings());
    if (type == CurrencyType::Coins) Engine::Prefs::SetInt(m_coinsPrefsKey, to);
    m_isDirty = true;
    currencyChanged.Raise(type, from, to);
    return true;
}

// Only the type and amount of the price count; its earnings are ignored.
bool CurrencyManager::RemoveCurrency(const CurrencyRecord& price) {
    return RemoveCurrency(price.currencyType(), price.amount());
}

// Sets the balance without touching the earnings, even when it rises.
void CurrencyManager::SetCurrency(CurrencyType type, int32_t value) {
    int32_t from = 0;
    if (auto* record = Find(type)) {
        if (record->amount() == value) return;
        from = record->amount();
        *record = CurrencyRecord(type, value, record->TotalEarnings());
    } else {
        m_currencies.emplace_back(type, value, 0);
    }
    if (type == CurrencyType::Coins) Engine::Prefs::SetInt(m_coinsPrefsKey, value);
    m_isDirty = true;
    currencyChanged.Raise(type, from, value);
}

void CurrencyManager::ForceSave() { Flush(); }

void CurrencyManager::OnActiveSceneChanged(Engine::Scene, Engine::Scene) { Flush(); }

void CurrencyManager::Flush() {
    if (!m_isDirty) return;
    // A failed save (logged by the store) stays dirty, so the next flush moment tries again.
    if (Engine::Prefs::Save()) m_isDirty = false;
}

}  // namespace Game::Scripts::Currency

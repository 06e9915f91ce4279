#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/scenes/Scene.h"
#include "game/currency/CurrencyRecord.h"
#include "game/currency/CurrencyType.h"

namespace Game::Scripts::Currency {

// The player's wallet, on the boot template for the whole run. Every change writes the coin keys of the
// preferences store at once; the store reaches the disk at the next scene change after a change (or ForceSave).
// Balances and earnings saturate at the int32 limits.
class CurrencyManager : public Engine::Behaviour {
public:
    static constexpr const char* UndefinedCurrencyName = "Undefined";

    // (type, old balance, new balance), after every balance change, once the keys are written.
    Engine::Event<CurrencyType, int32_t, int32_t> currencyChanged;

    // Editor fields.
    std::string m_coinsPrefsKey = "Currency/Coins";
    std::string m_coinsTotalEarnings = "Currency/TotalEarnings";

    int32_t GetCurrency(CurrencyType type) const;
    // By the record's stored name, compared exactly.
    int32_t GetCurrency(std::string_view name) const;
    int32_t GetTotalEarnings(CurrencyType type) const;

    // A signed change with no lower bound; the positive part counts as earnings.
    void AddCurrency(CurrencyType type, int32_t delta);
    // The type by its exact member name; any other name does nothing.
    void AddCurrency(std::string_view type, int32_t delta);
    // False, changing nothing, when the balance is short or the amount is negative.
    bool RemoveCurrency(CurrencyType type, int32_t delta);
    bool RemoveCurrency(const CurrencyRecord& price);
    void SetCurrency(CurrencyType type, int32_t value);
    // Flushes the preferences store when the wallet changed since its last flush.
    void ForceSave();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CurrencyRecord* Find(CurrencyType type);
    const CurrencyRecord* Find(CurrencyType type) const;
    int32_t ReadStoredInt(const std::string& key) const;
    void OnActiveSceneChanged(Engine::Scene previous, Engine::Scene next);
    void Flush();

    std::vector<CurrencyRecord> m_currencies;
    bool m_isDirty = false;
};

}  // namespace Game::Scripts::Currency

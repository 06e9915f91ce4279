#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/currency/CurrencyType.h"

namespace Game::Scripts::Levels {

class LevelRewardView;

// The run's coins per currency, held until banked into the wallet at a run reset or the end of the level.
// Every award grows the run's multiplier and is announced on the quest bus.
class LevelRewardController : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -10;

    class CurrencyRewardData {
    public:
        CurrencyRewardData() = default;
        explicit CurrencyRewardData(Currency::CurrencyType currency, float defaultMultiplier = 1.0f);
        explicit CurrencyRewardData(std::string currency, float defaultMultiplier = 1.0f);

        const std::string& Currency() const { return m_currency; }
        int32_t Reward() const { return m_accumulatedReward; }
        float Multiplier() const { return m_accumulatedMultiplier; }
        float DefaultMultiplier() const { return m_defaultMultiplier; }
        float TotalMultiplier() const { return m_accumulatedMultiplier * m_defaultMultiplier; }

    private:
        friend class LevelRewardController;
        std::string m_currency = "Undefined";  // the CurrencyType member name
        float m_defaultMultiplier = 1.0f;
        float m_accumulatedMultiplier = 1.0f;
        int32_t m_accumulatedReward = 0;
    };

    // Editor fields.
    std::vector<CurrencyRewardData> m_rewardEntries;
    Engine::Ref<LevelRewardView> m_view;  // may be absent

    // The first entry of that currency, appended with default multiplier 1 when there is none. The reference
    // holds until the next entry is appended.
    CurrencyRewardData& GetRewardEntry(Currency::CurrencyType currency);
    CurrencyRewardData& GetRewardEntry(std::string_view currency);
    // 0 when the currency has no entry; creates none.
    int32_t GetAmountOfCurrency(Currency::CurrencyType currency) const;
    float GetRewardMultiplier(Currency::CurrencyType currency);

    void AddReward(Currency::CurrencyType currency, int32_t amount);
    void AddReward(std::string_view currency, int32_t amount);
    // The default multiplier only; the run's multiplier neither applies nor grows.
    void AddRewardIgnoreMultiplier(Currency::CurrencyType currency, int32_t amount, bool withAnimation);
    void AddRewardMultiplier(Currency::CurrencyType currency, float value);
    void SetRewardMultiplier(Currency::CurrencyType currency, float value);
    // Banks every entry into the wallet; without a wallet the amounts stay.
    void ApplyRewards();
    void ResetMultiplyers();

    void Start() override;

private:
    void Award(CurrencyRewardData& entry, int32_t amount);
    // The run's multiplier back to 1, and its text at once.
    void ResetMultiplier(CurrencyRewardData& entry);
};

}  // namespace Game::Scripts::Levels

#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/currency/CurrencyType.h"

namespace Game::Scripts::Currency {
class CurrencyManager;
}

namespace Game::Scripts::Analytics {

// Reports "Money: N" when the lifetime coin earnings move into another group of the editor-set steps. The last
// total seen is kept in the progress document, so the groups carry over between runs.
class MoneyAnalytics : public Engine::Behaviour {
public:
    // Editor field: ascending earnings thresholds.
    std::vector<int32_t> _moneySteps;

    // The first index whose step is above the total; the last index when none is; -1 without steps.
    int32_t GetGroupIndex(int32_t total) const;

    void Start() override;
    void OnDestroy() override;

private:
    void OnCurrencyChanged(Currency::CurrencyType type, int32_t from, int32_t to);

    Engine::Ref<Currency::CurrencyManager> _currencyManager;
};

}  // namespace Game::Scripts::Analytics

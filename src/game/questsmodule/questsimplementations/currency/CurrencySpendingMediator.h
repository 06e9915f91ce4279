#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/currency/CurrencyType.h"

namespace Game::Scripts::Currency {
class CurrencyManager;
}

namespace Game::QuestsModule::Scripts::QuestsImplementations::Currency {

// Relays the wallet's balance changes as CurrencyEvent. One relay per wallet: a second mediator on the same
// wallet stays idle. Unsubscribes when destroyed before the wallet.
class CurrencySpendingMediator : public Engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    // Whether this instance is the one relaying its wallet.
    bool IsRelaying() const { return static_cast<bool>(m_wallet); }
    bool RelaysFor(const ::Game::Scripts::Currency::CurrencyManager* wallet) const { return m_wallet.Get() == wallet; }

private:
    void CurrencyManager_OnCurrencyChanged(::Game::Scripts::Currency::CurrencyType type, int32_t from, int32_t to);

    Engine::Ref<::Game::Scripts::Currency::CurrencyManager> m_wallet;
};

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::Currency

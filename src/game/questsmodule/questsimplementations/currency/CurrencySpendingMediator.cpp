/*
 * Forwards wallet changes to the quest event bus. Start subscribes to the wallet's
 * currencyChanged, the handler turns each change into a CurrencyEvent, and OnDestroy undoes the
 * subscription. A shared map from wallet to mediator keeps a second mediator from posting the same
 * change twice.
 */
#include "game/questsmodule/questsimplementations/currency/CurrencySpendingMediator.h"

#include <unordered_map>

#include "engine/events/Action.h"
#include "game/common/GameContext.h"
#include "game/currency/CurrencyManager.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/currency/CurrencyEvent.h"

namespace Game::QuestsModule::Scripts::QuestsImplementations::Currency {

using WalletType = ::Game::Scripts::Currency::CurrencyManager;

namespace {
// The relay of each wallet.
std::unordered_map<const WalletType*, const CurrencySpendingMediator*>& Relays() {
    static std::unordered_map<const WalletType*, const CurrencySpendingMediator*> relays;
    return relays;
}

Engine::Action<::Game::Scripts::Currency::CurrencyType, int32_t, int32_t> Relay(CurrencySpendingMediator* mediator,
    void (CurrencySpendingMediator::*handler)(::Game::Scripts::Currency::CurrencyType, int32_t, int32_t)) {
    // Start and OnDestroy both build the action here from the same object and method, so the
    // removal can match what was added.
    return Engine::Action<::Game::Scripts::Currency::CurrencyType, int32_t, int32_t>::Bind(mediator, handler);
}
}  // namespace

void CurrencySpendingMediator::Start() {
    if (!::Game::Scripts::Common::GameContext::HasInstance()) return;
    WalletType* wallet = ::Game::Scripts::Common::GameContext::CurrencyManager();
    if (!wallet) return;
    const CurrencySpendingMediator*& relay = Relays()[wallet];
    // Leaves the wallet to another mediator that still relays for it; a stale entry is taken over
    // instead.
    if (relay && relay != this && relay->RelaysFor(wallet)) return;
    relay = this;
    m_wallet = wallet;
    wallet->currencyChanged += Relay(this, &CurrencySpendingMediator::CurrencyManager_OnCurrencyChanged);
}

void CurrencySpendingMediator::OnDestroy() {
    if (!m_wallet.IsSet()) return;
    auto it = Relays().find(m_wallet.Raw());
    // Erases only its own entry, as another mediator may have taken the wallet over. The raw key
    // allows this even when Get() returns null.
    if (it != Relays().end() && it->second == this) Relays().erase(it);
    if (WalletType* wallet = m_wallet.Get())
        wallet->currencyChanged -= Relay(this, &CurrencySpendingMediator::CurrencyManager_OnCurrencyChanged);
    m_wallet.Reset();
}

void CurrencySpendingMediator::CurrencyManager_OnCurrencyChanged(::Game::Scripts::Currency::CurrencyType type,
                                                                 int32_t from, int32_t to) {
    CurrencyEvent e;
    e.CurrencyType = type;
    e.From = from;
    e.To = to;
    // Delivery is synchronous, so listeners finish, or throw, inside the wallet's own
    // notification.
    Core::QuestsContext::EventBus().Invoke(e);
}

}  // namespace Game::QuestsModule::Scripts::QuestsImplementations::Currency

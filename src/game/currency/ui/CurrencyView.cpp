/*
 * Shows one currency's balance as text and follows the wallet's change events. Enabling shows the
 * current balance at once; a later change starts a tween whose steps go through Show. m_localValue
 * is both the number on display and the tween's starting point, so a change during a count
 * continues from the number then shown.
 */
#include "game/currency/ui/CurrencyView.h"

#include <algorithm>
#include <string>

#include "engine/events/Action.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameContext.h"
#include "game/currency/CurrencyManager.h"

namespace Game::Scripts::Currency::UI {
namespace {
using Changed = Engine::Action<CurrencyType, int32_t, int32_t>;
CurrencyManager* Wallet() { return Common::GameContext::CurrencyManager(); }
}  // namespace

void CurrencyView::OnEnable() {
    auto* wallet = Wallet();
    if (!wallet) return;
    wallet->currencyChanged.Add(Changed::Bind(this, &CurrencyView::OnCurrencyChanged));
    m_localValue = wallet->GetCurrency(m_type);
    Show(m_localValue);
}

void CurrencyView::OnDisable() {
    if (auto* wallet = Wallet()) wallet->currencyChanged.Remove(Changed::Bind(this, &CurrencyView::OnCurrencyChanged));
    if (m_animationTween.IsActive()) m_animationTween.Complete();
    // Dropping the handle leaves a disabled view with no tween to act on when it is enabled again.
    m_animationTween = {};
}

void CurrencyView::OnCurrencyChanged(CurrencyType type, int32_t, int32_t to) {
    if (type != m_type || to == m_localValue) return;
    // The running count ends first, as two tweens would both write m_localValue.
    if (m_animationTween.IsActive()) m_animationTween.Kill(false);
    m_animationTween = Engine::Tweens::To<int32_t>(
                           [this] { return m_localValue; },
                           [this](int32_t v) {
                               // Successive steps can give the same whole number; the text is
                               // rebuilt only when it differs.
                               if (v != m_localValue) Show(v);
                           },
                           to, std::max(m_animationTime, 0.0f))
                           .SetEase(Engine::Ease::InOutSine)
                           .SetRecyclable(true)
                           .OnComplete([this] { m_animationTween = {}; });
}

void CurrencyView::Show(int32_t value) {
    m_localValue = value;
    if (auto* text = m_currencyText.Get()) text->SetText(std::to_string(value));
}

}  // namespace Game::Scripts::Currency::UI

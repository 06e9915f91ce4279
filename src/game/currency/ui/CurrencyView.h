#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyType.h"

namespace Game::Scripts::Currency::UI {

// The coin counter of menus and panels: counts up or down to each new balance.
class CurrencyView : public Engine::Behaviour {
public:
    // Editor fields.
    CurrencyType m_type = CurrencyType::Coins;
    float m_animationTime = 0.5f;
    Engine::Ref<Engine::Text> m_currencyText;

    int32_t ShownValue() const { return m_localValue; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCurrencyChanged(CurrencyType type, int32_t from, int32_t to);
    void Show(int32_t value);

    Engine::Tween m_animationTween;
    int32_t m_localValue = 0;
};

}  // namespace Game::Scripts::Currency::UI

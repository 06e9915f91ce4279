/*
 * Follows one health record at a time: Initialize subscribes to its current value and draws it
 * once, and each later change runs UpdateHealthBar until Unsubscribe.
 */
#include "game/levels/ui/HealthBar.h"

#include "engine/events/Action.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/ui/Health.h"
#include "game/utils/NumberFormat.h"

namespace Game::Scripts::Levels {

void HealthBar::Initialize(Health* health) {
    // Drops the old record first, so it no longer drives this bar and the same record is not
    // subscribed twice.
    Unsubscribe();
    _health = health;
    if (!_health) return;
    _health->Current.OnValueChanged += Engine::Action<int32_t>::Bind(this, &HealthBar::UpdateHealthBar);
    UpdateHealthBar(_health->Current.Value());
}

void HealthBar::UpdateHealthBar(int32_t value) {
    if (!_health) return;
    float fill = Engine::Mathf::Clamp(static_cast<float>(value) / static_cast<float>(_health->Max), 0.0f, 1.0f);
    if (_healthFiller) _healthFiller->SetFillAmount(fill);
    // An earlier tween would keep pulling the inside filler to its old target.
    _healthChangeEffect.Kill();
    if (Engine::Image* inside = _healthInsideFiller.Get()) {
        Engine::Ref<Engine::Image> target = inside;
        // The duration is the distance to cover: from 1.0 down to 0.4 takes 0.6 seconds. The
        // callbacks hold the image reference, not the bar.
        _healthChangeEffect = Engine::Tweens::To<float>(
            [target] { return target ? target->FillAmount() : 0.0f; },
            [target](float v) {
                if (target) target->SetFillAmount(v);
            },
            fill, Engine::Mathf::Abs(fill - inside->FillAmount()));
    }
    if (_text) _text->SetText(Utils::FormatNumber("{0:F0}%", static_cast<double>(fill * 100.0f)));
}

void HealthBar::OnDestroy() {
    Unsubscribe();
    _healthChangeEffect.Kill();
}

void HealthBar::Unsubscribe() {
    if (_health) _health->Current.OnValueChanged -= Engine::Action<int32_t>::Bind(this, &HealthBar::UpdateHealthBar);
    _health = nullptr;
}

}  // namespace Game::Scripts::Levels

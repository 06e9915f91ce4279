/*
 * Animates the timer icon of a temporary bonus. Activate resets the clock, the filler and the
 * position; Update then drives movement, fade, scale and filler from the frame time until the
 * duration is reached and RemoveView hides the icon. This clock is separate from the routine that
 * carries the effect.
 */
#include "game/levels/bonuses/TemporaryBonusView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/bonuses/BonusConfig.h"

namespace Game::Scripts::Levels {

void TemporaryBonusView::Activate(const TemporaryBonusConfig& config) {
    _isAnimating = true;
    _duration = config.Duration();
    _elapsedTime = 0.0f;
    if (Engine::Image* filler = _filler.Get()) filler->SetFillAmount(1.0f);
    if (Engine::RectTransform* self = _rectTransformSelf.Get()) self->SetAnchoredPosition(_spawnPosition);
    if (Engine::RectTransform* magnet = _magnet.Get()) {
        magnet->gameObject()->SetActive(true);
        // Moves the newest bonus to the end of its parent's child order.
        magnet->transform()->SetAsLastSibling();
    }
}

void TemporaryBonusView::Update() {
    if (!_isAnimating) return;
    float dt = Engine::Time::DeltaTime();
    _elapsedTime += dt;
    Engine::RectTransform* self = _rectTransformSelf.Get();
    Engine::RectTransform* magnet = _magnet.Get();
    if (self && magnet) {
        Engine::Vector2 from = self->AnchoredPosition();
        // The icon covers a fraction of the remaining gap, so it slows as it nears the magnet: at
        // speed 4 a frame of 0.05 s covers 20%. The clamp keeps a long frame from overshooting.
        float step = Engine::Mathf::Clamp01(_moveSpeed * dt);
        self->SetAnchoredPosition(from + (magnet->AnchoredPosition() - from) * step);
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
        group->SetAlpha(Engine::Mathf::Clamp01(_elapsedTime / _alphaDuration));
    // With the defaults the scale falls from 2 through 1.5 at 0.25 s to 1 at 0.5 s and then stays
    // there.
    float scale = _startScale + Engine::Mathf::Clamp01(_elapsedTime / _scaleDuration) * (_defaultScale - _startScale);
    (self ? self->transform() : transform())->SetLocalScale({scale, scale, scale});
    if (Engine::Image* filler = _filler.Get()) filler->SetFillAmount(1.0f - _elapsedTime / _duration);
    // Comes last because RemoveView must overwrite the alpha and fill amount set above in this
    // frame.
    if (_duration <= _elapsedTime) RemoveView();
}

void TemporaryBonusView::RemoveView() {
    _isAnimating = false;
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
    if (Engine::Image* filler = _filler.Get()) filler->SetFillAmount(0.0f);
    if (Engine::RectTransform* magnet = _magnet.Get()) magnet->gameObject()->SetActive(false);
}

}  // namespace Game::Scripts::Levels

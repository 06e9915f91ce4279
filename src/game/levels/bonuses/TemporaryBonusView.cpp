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
    if (_filler) _filler->SetFillAmount(1.0f);
    if (_rectTransformSelf) _rectTransformSelf->SetAnchoredPosition(_spawnPosition);
    if (_magnet) {
        _magnet->gameObject()->SetActive(true);
        _magnet->transform()->SetAsLastSibling();
    }
}

void TemporaryBonusView::Update() {
    if (!_isAnimating) return;
    float dt = Engine::Time::DeltaTime();
    _elapsedTime += dt;
    if (_rectTransformSelf && _magnet) {
        Engine::Vector2 from = _rectTransformSelf->AnchoredPosition();
        float step = Engine::Mathf::Clamp01(_moveSpeed * dt);
        _rectTransformSelf->SetAnchoredPosition(from + (_magnet->AnchoredPosition() - from) * step);
    }
    if (_canvasGroup) _canvasGroup->SetAlpha(Engine::Mathf::Clamp01(_elapsedTime / _alphaDuration));
    float scale = _startScale + Engine::Mathf::Clamp01(_elapsedTime / _scaleDuration) * (_defaultScale - _startScale);
    (_rectTransformSelf ? _rectTransformSelf->transform() : transform())->SetLocalScale({scale, scale, scale});
    if (_filler) _filler->SetFillAmount(1.0f - _elapsedTime / _duration);
    if (_duration <= _elapsedTime) RemoveView();
}

void TemporaryBonusView::RemoveView() {
    _isAnimating = false;
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
    if (_filler) _filler->SetFillAmount(0.0f);
    if (_magnet) _magnet->gameObject()->SetActive(false);
}

}  // namespace Game::Scripts::Levels

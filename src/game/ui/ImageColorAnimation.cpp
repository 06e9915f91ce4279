/*
 * Moves an image to a colour with a single tween, or directly when no positive time is given. A
 * request drops the tween in progress first, so the new move starts from the colour on show and
 * two tweens of this component do not compete for the image.
 */
#include "game/ui/ImageColorAnimation.h"

#include "engine/core/Assert.h"
#include "engine/tween/Tweens.h"
#include "game/boot/ColorUtils.h"
#include "game/ui/ImageColorTween.h"

namespace Game::Scripts::UI {

void ImageColorAnimation::SetColor(const Engine::Color& color, float time, Engine::Ease ease) {
    StopAnimation();
    auto* target = m_image.Get();
    ENGINE_ASSERT(target, "ImageColorAnimation needs its image");
    if (!target) return;
    // This test comes after the stop, so asking for the colour on show halts a running move.
    if (Marwendi::ColorUtils::Approximately(target->GetColor(), color)) return;
    if (time > 0.0f) {
        m_animationTween = ImageColorTween(m_image, color, time)
                               .SetEase(ease)
                               .SetRecyclable(true)
                               .OnComplete([this] { m_animationTween = {}; });
    } else {
        target->SetColor(color);
    }
}

void ImageColorAnimation::StopAnimation() {
    if (m_animationTween.IsActive()) m_animationTween.Kill(false);
    m_animationTween = {};
}

void ImageColorAnimation::CompleteAnimation() {
    if (m_animationTween.IsActive()) m_animationTween.Complete();
}

// The tween's callbacks point at this component.
void ImageColorAnimation::OnDestroy() { StopAnimation(); }

}  // namespace Game::Scripts::UI

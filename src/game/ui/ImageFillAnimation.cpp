/*
 * Moves an image's fill amount with a single tween, or writes it directly when no positive time is
 * given. A new request replaces the tween in progress and carries on from the fill reached so far.
 */
#include "game/ui/ImageFillAnimation.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::UI {

void ImageFillAnimation::SetFillAmount(float value, float time, Engine::Ease ease) {
    StopAnimation();
    auto* target = m_image.Get();
    ENGINE_ASSERT(target, "ImageFillAnimation needs its image");
    if (!target) return;
    value = std::clamp(value, 0.0f, 1.0f);
    // The comparison uses the clamped value: 1.4 on a full image becomes 1 and ends here, with any
    // earlier tween already stopped.
    if (value == target->FillAmount()) return;
    if (time > 0.0f) {
        m_animationTween = Engine::Tweens::Virtual(target->FillAmount(), value, time,
                                                   [this](float amount) {
                                                       // The image is looked up again at every step because
                                                       // it may be destroyed while the tween runs.
                                                       if (auto* i = m_image.Get()) i->SetFillAmount(amount);
                                                   })
                               .SetEase(ease)
                               .SetRecyclable(true)
                               .OnComplete([this] { m_animationTween = {}; });
    } else {
        target->SetFillAmount(value);
    }
}

void ImageFillAnimation::StopAnimation() {
    if (m_animationTween.IsActive()) m_animationTween.Kill(false);
    m_animationTween = {};
}

void ImageFillAnimation::CompleteAnimation() {
    if (m_animationTween.IsActive()) m_animationTween.Complete();
}

// The tween's callbacks point at this component.
void ImageFillAnimation::OnDestroy() { StopAnimation(); }

}  // namespace Game::Scripts::UI

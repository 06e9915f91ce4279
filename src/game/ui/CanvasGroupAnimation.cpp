/*
 * Fades a canvas group's alpha with a single tween. A request first drops the running tween, then
 * starts a new one from the alpha reached so far or, without a positive time, writes the alpha
 * directly. An animated fade raises finished from the tween's completion callback, which also
 * updates the ray blocking.
 */
#include "game/ui/CanvasGroupAnimation.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::UI {

void CanvasGroupAnimation::SetFillAmount(float value) { SetFillAmount(value, m_animationTime); }

void CanvasGroupAnimation::SetFillAmount(float value, float time, Engine::Ease ease) {
    StopAnimation();
    auto* group = m_group.Get();
    ENGINE_ASSERT(group, "CanvasGroupAnimation needs its canvas group");
    if (!group) return;
    value = std::clamp(value, 0.0f, 1.0f);
    // The running fade is already stopped here, so asking for the alpha on show freezes the fade
    // there and raises neither event.
    if (value == group->Alpha()) return;
    if (time > 0.0f) {
        m_animationTween = Engine::Tweens::Virtual(group->Alpha(), value, time,
                                                   [this](float alpha) {
                                                       if (auto* g = m_group.Get()) g->SetAlpha(alpha);
                                                   })
                               .SetEase(ease)
                               .SetRecyclable(true)
                               .OnComplete([this] { OnAnimationComplete(); });
        started.Raise();
    } else {
        group->SetAlpha(value);
        started.Raise();
        finished.Raise();
    }
}

void CanvasGroupAnimation::StopAnimation() {
    if (m_animationTween.IsActive()) m_animationTween.Kill(false);
    m_animationTween = {};
}

void CanvasGroupAnimation::CompleteAnimation() {
    if (m_animationTween.IsActive()) m_animationTween.Complete();
}

// The tween's callbacks point at this component.
void CanvasGroupAnimation::OnDestroy() { StopAnimation(); }

void CanvasGroupAnimation::OnAnimationComplete() {
    // Clearing the handle before finished is raised lets a listener start another fade without its
    // new handle being overwritten here.
    m_animationTween = {};
    if (auto* group = m_group.Get(); group && m_toggleBlockRaycasts) group->SetBlocksRaycasts(group->Alpha() > 0.0f);
    finished.Raise();
}

}  // namespace Game::Scripts::UI

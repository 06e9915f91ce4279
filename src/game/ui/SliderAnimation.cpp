/*
 * Moves a slider to a target value, at once or through a tween that writes the slider on each
 * step. Both setters go through Animate, which first drops a tween in progress, so at most one
 * drives the slider. m_animationTween is the shared handle, emptied on completion, on a stop and
 * on destruction.
 */
#include "game/ui/SliderAnimation.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::UI {

void SliderAnimation::SetFillAmount(float value, float time, Engine::Ease ease) { Animate(value, time, ease, true); }

void SliderAnimation::SetFillAmountWithoutNotify(float value, float time, Engine::Ease ease) {
    Animate(value, time, ease, false);
}

void SliderAnimation::Animate(float value, float time, Engine::Ease ease, bool notify) {
    // Comes before the early returns, so a request for the value the slider already has still
    // halts a running animation there.
    StopAnimation();
    auto* target = m_slider.Get();
    ENGINE_ASSERT(target, "SliderAnimation needs its slider");
    if (!target) return;
    // A slider may have its minimum above its maximum; std::clamp must not see them that way round.
    value = std::clamp(value, std::min(target->minValue(), target->maxValue()),
                       std::max(target->minValue(), target->maxValue()));
    // Nothing is written here, so no notification goes out even with notify set.
    if (value == target->value()) return;
    if (time > 0.0f) {
        m_animationTween = Engine::Tweens::Virtual(target->value(), value, time,
                                                   [this, notify](float v) {
                                                       // Looked up again on each step, because the slider
                                                       // may be destroyed while the tween runs.
                                                       auto* s = m_slider.Get();
                                                       if (!s) return;
                                                       if (notify)
                                                           s->SetValue(v);
                                                       else
                                                           s->SetValueWithoutNotify(v);
                                                   })
                               .SetEase(ease)
                               .SetRecyclable(true)
                               .OnComplete([this] { m_animationTween = {}; });
    } else if (notify) {
        target->SetValue(value);
    } else {
        target->SetValueWithoutNotify(value);
    }
}

void SliderAnimation::StopAnimation() {
    // Ends the tween without completing it: the slider stays where the last step left it, whereas
    // CompleteAnimation takes it to the target.
    if (m_animationTween.IsActive()) m_animationTween.Kill(false);
    m_animationTween = {};
}

void SliderAnimation::CompleteAnimation() {
    if (m_animationTween.IsActive()) m_animationTween.Complete();
}

// The tween's callbacks point at this component.
void SliderAnimation::OnDestroy() { StopAnimation(); }

}  // namespace Game::Scripts::UI

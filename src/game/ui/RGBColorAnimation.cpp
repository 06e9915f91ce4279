/*
 * Runs a chain of colour tweens: StartCycle shows the current colour and calls NextStep, which
 * advances the index and starts a tween whose completion calls NextStep again. Disabling kills the
 * tween and so breaks the chain, but the index stays for the next StartCycle.
 */
#include "game/ui/RGBColorAnimation.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ImageColorTween.h"

namespace Game::Scripts::UI {

void RGBColorAnimation::Start() {
    if (m_startOnAwake) StartCycle();
}

void RGBColorAnimation::OnDisable() { StopCycle(); }

void RGBColorAnimation::StartCycle() {
    if (m_animationTween.IsActive()) return;
    auto* target = m_image.Get();
    ENGINE_ASSERT(target, "RGBColorAnimation needs its image");
    ENGINE_ASSERT(!m_colors.empty(), "RGBColorAnimation needs at least one colour");
    if (!target || m_colors.empty()) return;
    // The list can have become shorter since the last step: index 5 with three colours becomes 2.
    m_colorIndex = std::clamp(m_colorIndex, 0, static_cast<int32_t>(m_colors.size()) - 1);
    target->SetColor(m_colors[static_cast<size_t>(m_colorIndex)]);
    NextStep();
}

void RGBColorAnimation::NextStep() {
    ENGINE_ASSERT(!m_colors.empty(), "RGBColorAnimation needs at least one colour");
    if (m_colors.empty()) return;
    StopCycle();
    // With six colours, index 5 wraps to 0.
    m_colorIndex = (m_colorIndex + 1) % static_cast<int32_t>(m_colors.size());
    m_animationTween = ImageColorTween(m_image, m_colors[static_cast<size_t>(m_colorIndex)],
                                       std::max(m_animationTime, 0.0f))
                           .SetEase(m_ease)
                           .SetRecyclable(true)
                           .OnComplete([this] {
                               // Cleared first, so that StopCycle inside NextStep does not kill
                               // the tween whose callback is still running.
                               m_animationTween = {};
                               NextStep();
                           });
}

void RGBColorAnimation::StopCycle() {
    if (m_animationTween.IsActive()) m_animationTween.Kill(false);
    m_animationTween = {};
}

}  // namespace Game::Scripts::UI

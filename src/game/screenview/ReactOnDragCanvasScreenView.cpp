/*
 * Each accepted drag input starts the inherited fade-out and restarts a delay that ends in the
 * inherited fade-in.
 */
#include "game/screenview/ReactOnDragCanvasScreenView.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace Game::Scripts::ScreenViews {

void ReactOnDragCanvasScreenView::HandleInput(Engine::Vector3) {
    // Input during a running fade-out is dropped and does not extend the delay.
    if (!Enabled() || m_fadingOut) return;
    m_delayTween.Kill(false);
    m_delayTween = Engine::Tweens::DelayedCall(std::max(m_showAfterFadeDelay, 0.0f), [this] { FinishDelay(); });
    FadeOut();
}

void ReactOnDragCanvasScreenView::OnDestroy() {
    // The delayed call captures this object.
    m_delayTween.Kill(false);
    m_delayTween = {};
    MultiCanvasScreenView::OnDestroy();
}

void ReactOnDragCanvasScreenView::FinishDelay() {
    m_delayTween = {};
    FadeIn();
}

}  // namespace Game::Scripts::ScreenViews

/*
 * Carries out the show and hide steps of ScreenView by running one tween on a canvas group's
 * alpha. The base sets the toggle state and calls the Internal methods here; when the tween
 * completes it calls OnShowComplete or OnHideComplete in the base, which come back to the
 * CompleteInternal methods here. Both directions share m_canvasTween, so each step stops the
 * running tween before it sets or fades the alpha.
 */
#include "game/screenview/CanvasScreenView.h"

#include "engine/tween/Tweens.h"

namespace Game::Scripts::ScreenViews {

void CanvasScreenView::Awake() {
    if (m_disableOnAwake) SetState(false);
}

void CanvasScreenView::OnDestroy() { StopTween(); }

// Writes the toggle state directly instead of going through Show or Hide, so no completion step
// runs and input has to be switched here.
void CanvasScreenView::SetState(bool shown) {
    StopTween();
    SetAlpha(shown ? 1.0f : 0.0f);
    m_toggleState = shown ? ToggleState::Shown : ToggleState::Hidden;
    SetCanvasEnabled(shown);
    SetInput(shown);
    ScreenView::SetState(shown);
}

void CanvasScreenView::ShowInternal() {
    // A hide still fading would otherwise run on to OnHideComplete and switch off the canvas of a
    // screen that is showing again.
    StopTween();
    SetCanvasEnabled(true);
    m_canvasTween = FadeTo(1.0f, m_delayOnShow).OnComplete([this] { OnShowComplete(); });
    m_canvasTween.Play();
}

// Leaves input alone: ShowImmediately calls OnShowCompleteInternal right after this, and that
// turns it on.
void CanvasScreenView::ShowImmediatelyInternal() {
    StopTween();
    SetCanvasEnabled(true);
    SetAlpha(1.0f);
}

void CanvasScreenView::HideInternal() {
    SetInput(false);
    StopTween();
    m_canvasTween = FadeTo(0.0f, m_delayOnHide).OnComplete([this] { OnHideComplete(); });
    m_canvasTween.Play();
}

void CanvasScreenView::HideImmediatelyInternal() {
    SetInput(false);
    StopTween();
    SetCanvasEnabled(false);
    SetAlpha(0.0f);
}

void CanvasScreenView::OnShowCompleteInternal() {
    // The finished tween is recyclable, so its handle is dropped rather than kept for a later
    // Kill.
    m_canvasTween = {};
    SetInput(true);
}

void CanvasScreenView::OnHideCompleteInternal() {
    m_canvasTween = {};
    SetCanvasEnabled(false);
}

void CanvasScreenView::StopTween() {
    m_canvasTween.Kill(false);
    m_canvasTween = {};
}

void CanvasScreenView::SetCanvasEnabled(bool enabled) {
    if (auto* canvas = m_canvas.Get()) canvas->SetEnabled(enabled);
}

void CanvasScreenView::SetInput(bool enabled) {
    if (auto* group = m_canvasGroup.Get()) {
        group->SetBlocksRaycasts(enabled);
        group->SetInteractable(enabled);
    }
}

void CanvasScreenView::SetAlpha(float alpha) {
    if (auto* group = m_canvasGroup.Get()) group->SetAlpha(alpha);
}

Engine::Tween CanvasScreenView::FadeTo(float alpha, float delay) {
    // The lambdas hold their own reference to the group and check it on each call, so a missing
    // group reads as 0 and writes nothing. The fade starts from the current alpha but takes the
    // full AnimationTime whatever the distance.
    Engine::Ref<Engine::CanvasGroup> group = m_canvasGroup;
    return Engine::Tweens::To<float>(
               [group] {
                   auto* g = group.Get();
                   return g ? g->Alpha() : 0.0f;
               },
               [group](float a) {
                   if (auto* g = group.Get()) g->SetAlpha(a);
               },
               alpha, AnimationTime())
        .SetEase(Engine::Ease::InOutSine)
        .SetDelay(delay)
        .SetUpdate(true)
        .SetRecyclable(true);
}

}  // namespace Game::Scripts::ScreenViews

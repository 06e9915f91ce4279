/*
 * Runs the toggle behind each screen: Hidden, Showing, Shown, Hiding and back. Show and Hide set
 * the in-between state, raise its event and hand over to a virtual step, which must end in
 * OnShowComplete or OnHideComplete to reach the final state. The immediate variants finish within
 * the call.
 */
#include "game/screenview/ScreenView.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Game::Scripts::ScreenViews {

void ScreenView::SetState(bool shown) { gameObject()->SetActive(shown); }

void ScreenView::Show() {
    // Only a repeat in the same direction is ignored; a call during Hiding turns the screen
    // around.
    if (m_toggleState == ToggleState::Shown || m_toggleState == ToggleState::Showing) return;
    m_toggleState = ToggleState::Showing;
    // The object is activated before the event so that components on it that subscribe in OnEnable
    // are already listening.
    gameObject()->SetActive(true);
    showing.Raise();
    ShowInternal();
}

void ScreenView::Hide() {
    if (m_toggleState == ToggleState::Hidden || m_toggleState == ToggleState::Hiding) return;
    m_toggleState = ToggleState::Hiding;
    hiding.Raise();
    HideInternal();
}

void ScreenView::ShowImmediately() {
    if (m_toggleState == ToggleState::Shown) return;
    // A show already under way has raised showing, so it is only brought to its end.
    if (m_toggleState != ToggleState::Showing) {
        m_toggleState = ToggleState::Showing;
        gameObject()->SetActive(true);
        showing.Raise();
    }
    ShowImmediatelyInternal();
    m_toggleState = ToggleState::Shown;
    OnShowCompleteInternal();
    shown.Raise();
}

void ScreenView::HideImmediately() {
    if (m_toggleState == ToggleState::Hidden) return;
    if (m_toggleState != ToggleState::Hiding) {
        m_toggleState = ToggleState::Hiding;
        hiding.Raise();
    }
    HideImmediatelyInternal();
    OnHideComplete();
}

void ScreenView::OnShowComplete() {
    m_toggleState = ToggleState::Shown;
    OnShowCompleteInternal();
    shown.Raise();
}

void ScreenView::OnHideComplete() {
    m_toggleState = ToggleState::Hidden;
    OnHideCompleteInternal();
    // Listeners of hidden find the object already inactive.
    gameObject()->SetActive(false);
    hidden.Raise();
}

void ScreenView::FadeIn() { FadeInInternal(AnimationTime()); }
void ScreenView::FadeInInternal(float) {}
void ScreenView::FadeOut() { FadeOutInternal(AnimationTime()); }
void ScreenView::FadeOutInternal(float) {}
// Without an animation the step completes at once, so Show raises showing and then shown before it
// returns.
void ScreenView::ShowInternal() { OnShowComplete(); }
void ScreenView::HideInternal() { OnHideComplete(); }

float ScreenView::AnimationTime() const { return std::max(m_animationTime, 0.0f); }

}  // namespace Game::Scripts::ScreenViews

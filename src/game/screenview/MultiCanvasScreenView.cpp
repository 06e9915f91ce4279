/*
 * Animates a list of canvas groups as one screen, in two separate ways. The show and hide steps
 * are driven by ScreenView and report back to it, which moves the toggle state and raises its
 * events. The fades only change alpha and input, tracked by m_fadingIn and m_fadingOut, for use
 * while the screen stays shown. Both ways keep their tween in the entry's animationTween, so
 * starting one stops the other on that entry.
 */
#include "game/screenview/MultiCanvasScreenView.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::ScreenViews {
namespace {
using Entry = MultiCanvasScreenView::CanvasEntry;

// Only entries that opt in are switched. Without a canvas the group's whole object is toggled
// instead, so a canvas, when set, takes precedence over the group.
void SwitchCanvas(Entry& entry, bool on) {
    if (!entry.canToggleCanvas) return;
    if (auto* canvas = entry.canvas.Get())
        canvas->SetEnabled(on);
    else if (auto* group = entry.canvasGroup.Get())
        group->gameObject()->SetActive(on);
}

void SetInput(Entry& entry, bool on) {
    if (auto* group = entry.canvasGroup.Get()) {
        group->SetBlocksRaycasts(on);
        group->SetInteractable(on);
    }
}

void SetAlpha(Entry& entry, float alpha) {
    if (auto* group = entry.canvasGroup.Get()) group->SetAlpha(alpha);
}

float Alpha(const Entry& entry) {
    auto* group = entry.canvasGroup.Get();
    return group ? group->Alpha() : 0.0f;
}

// Asks the canvas when there is one, matching the choice SwitchCanvas makes, and the group
// otherwise.
bool IsOnScreen(const Entry& entry) {
    if (auto* canvas = entry.canvas.Get()) return canvas->IsActiveAndEnabled();
    auto* group = entry.canvasGroup.Get();
    return group && group->IsActiveAndEnabled();
}

void Stop(Entry& entry) {
    entry.animationTween.Kill(false);
    entry.animationTween = {};
}
}  // namespace

void MultiCanvasScreenView::Awake() {
    if (m_disableOnAwake) SetState(false);
}

void MultiCanvasScreenView::OnDestroy() {
    // The tweens' callbacks capture this object, so none may run on after it is destroyed.
    for (auto& entry : m_entries) Stop(entry);
}

void MultiCanvasScreenView::SetState(bool shown) {
    m_toggleState = shown ? ToggleState::Shown : ToggleState::Hidden;
    for (auto& entry : m_entries) {
        Stop(entry);
        SetAlpha(entry, shown ? 1.0f : 0.0f);
        SwitchCanvas(entry, shown);
        SetInput(entry, shown);
    }
    // The base SetState is not called; this line does its work, after the entries are in their
    // final look.
    gameObject()->SetActive(shown);
}

void MultiCanvasScreenView::ShowInternal() {
    if (m_entries.empty()) return;
    for (auto& entry : m_entries) {
        SwitchCanvas(entry, true);
        Stop(entry);
        entry.animationTween = FadeTo(entry, 1.0f, AnimationTime(), m_delayOnShow);
    }
    // The entries share one duration and delay, so the first speaks for all. Binding the callback
    // to each would complete the step, and raise shown, once per entry.
    m_entries.front().animationTween.OnComplete([this] { OnShowComplete(); });
}

void MultiCanvasScreenView::ShowImmediatelyInternal() {
    for (auto& entry : m_entries) {
        SwitchCanvas(entry, true);
        Stop(entry);
        SetAlpha(entry, 1.0f);
    }
}

void MultiCanvasScreenView::HideInternal() {
    if (m_entries.empty()) return;
    for (auto& entry : m_entries) {
        Stop(entry);
        entry.animationTween = FadeTo(entry, 0.0f, AnimationTime(), m_delayOnHide);
        // Input goes off as the fade starts, so a screen on its way out takes no more clicks.
        SetInput(entry, false);
    }
    m_entries.front().animationTween.OnComplete([this] { OnHideComplete(); });
}

void MultiCanvasScreenView::HideImmediatelyInternal() {
    for (auto& entry : m_entries) {
        SwitchCanvas(entry, false);
        Stop(entry);
        SetAlpha(entry, 0.0f);
        SetInput(entry, false);
    }
}

void MultiCanvasScreenView::OnShowCompleteInternal() {
    for (auto& entry : m_entries) {
        SetInput(entry, true);
        entry.animationTween = {};
    }
}

void MultiCanvasScreenView::OnHideCompleteInternal() {
    for (auto& entry : m_entries) {
        SwitchCanvas(entry, false);
        entry.animationTween = {};
    }
}

// Shortens the fade to the part still to travel. With a first alpha of 0.25 and an animation time
// of 0.5 s, fading in takes 0.75 * 0.5 = 0.375 s, and FadeOut from the same point 0.25 * 0.5 =
// 0.125 s.
void MultiCanvasScreenView::FadeIn() {
    if (m_entries.empty()) return;
    FadeInInternal((1.0f - Alpha(m_entries.front())) * AnimationTime());
}

void MultiCanvasScreenView::FadeOut() {
    if (m_entries.empty()) return;
    FadeOutInternal(Alpha(m_entries.front()) * AnimationTime());
}

void MultiCanvasScreenView::FadeInInternal(float time) {
    if (m_entries.empty()) return;
    m_fadingIn = true;
    for (auto& entry : m_entries) {
        // A fade does not switch canvases on, so entries that are off screen are left as they are.
        if (!IsOnScreen(entry)) continue;
        Stop(entry);
        // OnKill covers a fade cut short by another step, where OnFadeInComplete does not run to
        // clear the flag.
        entry.animationTween = FadeTo(entry, 1.0f, time, m_delayOnShow).OnKill([this] { m_fadingIn = false; });
    }
    auto& first = m_entries.front().animationTween;
    // The first entry may have been skipped above and hold an empty handle, so it is checked
    // before the callback is bound.
    if (first.IsActive()) first.OnComplete([this] { OnFadeInComplete(); });
}

void MultiCanvasScreenView::FadeOutInternal(float time) {
    if (m_entries.empty()) return;
    m_fadingOut = true;
    for (auto& entry : m_entries) {
        Stop(entry);
        entry.animationTween = FadeTo(entry, 0.0f, time, m_delayOnShow).OnKill([this] { m_fadingOut = false; });
        SetInput(entry, false);
    }
    auto& first = m_entries.front().animationTween;
    if (first.IsActive()) first.OnComplete([this] { OnFadeOutComplete(); });
}

// Reuses the show step's ending to turn input on and drop the handles, but not OnShowComplete,
// which would raise shown again.
void MultiCanvasScreenView::OnFadeInComplete() {
    OnShowCompleteInternal();
    m_fadingIn = false;
}

// Unlike OnHideCompleteInternal this leaves the canvases on, so a later FadeIn still finds the
// entries on screen.
void MultiCanvasScreenView::OnFadeOutComplete() {
    for (auto& entry : m_entries) entry.animationTween = {};
    m_fadingOut = false;
}

Engine::Tween MultiCanvasScreenView::FadeTo(CanvasEntry& entry, float alpha, float time, float delay) {
    Engine::Ref<Engine::CanvasGroup> group = entry.canvasGroup;
    return Engine::Tweens::To<float>(
               [group] {
                   auto* g = group.Get();
                   return g ? g->Alpha() : 0.0f;
               },
               [group](float a) {
                   if (auto* g = group.Get()) g->SetAlpha(a);
               },
               alpha, time)
        .SetEase(Engine::Ease::InOutSine)
        .SetDelay(delay)
        .SetRecyclable(true);
}

}  // namespace Game::Scripts::ScreenViews

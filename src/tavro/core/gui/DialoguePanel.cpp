/*
 * Opens and closes the panel by scaling it between zero and one, with the blocker switched on and
 * off alongside. ShowPannel is the entry point: it records the wanted state at once, stops a
 * running animation, and then either applies the end state directly or starts the tween. Opening
 * activates the objects before the tween, while closing deactivates them in CloseStep after it.
 * pannelVisible is thus the intended state and can differ from what is on screen.
 */
#include "tavro/core/gui/DialoguePanel.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "tavro/core/gui/OrderedViewsManager.h"
#include "tavro/core/services/DoSmoothInstruction.h"

namespace Tavro {
namespace {
using ClickAction = PointerClickHandler::ClickAction;
}  // namespace

void DialoguePanel::Awake() {
    if (!blocker) return;
    // A handler already on the blocker is reused, so its other listeners stay.
    blocker_handler = blocker->GetComponent<PointerClickHandler>();
    if (!blocker_handler) blocker_handler = blocker->AddComponent<PointerClickHandler>();
}

void DialoguePanel::Start() {
    // A panel opened before its first frame (enabled while the game is paused, or opened by code in the frame it
    // was made) stays open.
    if (!pannelVisible) ShowPannel(false, false);
}

void DialoguePanel::OnEnable() {
    if (blocker_handler) blocker_handler->click += ClickAction::Bind(this, &DialoguePanel::BlockerClicked);
}

void DialoguePanel::OnDisable() {
    if (blocker_handler) blocker_handler->click -= ClickAction::Bind(this, &DialoguePanel::BlockerClicked);
    if (contains_external_links) OrderedViewsManager::RemoveView(this);
}

void DialoguePanel::BlockerClicked(Engine::PointerEventData*) {
    if (Engine::Time::RealtimeSinceStartupAsDouble() > timeAllowBlocker) OnBlockerClick();
}

void DialoguePanel::OnBlockerClick() { ShowPannel(false, true); }

void DialoguePanel::ShowPannel(bool param, bool use_tween) {
    pannelVisible = param;
    // Set on closing as well as opening. At 10.0 s with a duration of 0.2 and a frame of 0.016,
    // blocker clicks count after 10.216 s.
    timeAllowBlocker = Engine::Time::RealtimeSinceStartupAsDouble() + anim_duration + Engine::Time::UnscaledDeltaTime();
    if (!IsAlive()) return;
    // Stopping a closing tween also drops its CloseStep, which would otherwise hide a panel that
    // was reopened midway.
    StopRoutine(showRoutine);
    showRoutine = {};
    if (!use_tween) {
        NoTweenAction(param);
        return;
    }
    if (param) {
        if (contains_external_links) OrderedViewsManager::AddView(this, order_of_view);
        ActivatePanelObjects(true);
        TweenAnimation(true);
    } else {
        TweenAnimation(false, Engine::Action<>::Bind(this, &DialoguePanel::CloseStep));
    }
}

void DialoguePanel::CloseStep() {
    if (contains_external_links) OrderedViewsManager::RemoveView(this);
    ActivatePanelObjects(false);
}

void DialoguePanel::TweenAnimation(bool show, Engine::Action<> complete) {
    Engine::RectTransform* rect = pannel.Get();
    // Without a live host for the animation the step ends at once.
    if (!IsAlive() || IsDestroyPending() || !gameObject()->ActiveInHierarchy() || !rect) {
        if (complete) complete();
        return;
    }
    StopRoutine(showRoutine);
    // Starts from the current scale, so a panel reversed at 0.6 continues from there without a
    // jump, still taking the full anim_duration.
    const Engine::Vector3 from = rect->transform()->LocalScale();
    const Engine::Vector3 to = show ? Engine::Vector3::One() : Engine::Vector3::Zero();
    // The step holds its own reference and checks it on each update, as the panel object may be
    // destroyed during the tween.
    Engine::Ref<Engine::RectTransform> target = pannel;
    DoSmoothInstruction move(from, to, anim_duration, [target](Engine::Vector3 scale) {
        if (Engine::RectTransform* r = target.Get()) r->transform()->SetLocalScale(scale);
    });
    move.SetUnscaleTime(true);
    if (complete) move.OnComplete(std::move(complete));
    showRoutine = StartRoutine(move);
}

void DialoguePanel::NoTweenAction(bool show) {
    if (pannel) pannel->transform()->SetLocalScale(show ? Engine::Vector3::One() : Engine::Vector3::Zero());
    if (show) {
        if (contains_external_links) OrderedViewsManager::AddView(this, order_of_view);
    } else if (contains_external_links) {
        OrderedViewsManager::RemoveView(this);
    }
    ActivatePanelObjects(show);
}

void DialoguePanel::ActivatePanelObjects(bool on) {
    if (pannel) pannel->gameObject()->SetActive(on);
    if (blocker) blocker->SetActive(on);
    OnVisibleChanged.Raise(on);
}

// Hiding for an overlap leaves pannelVisible unchanged, so the panel still counts as open and can
// be shown again. With disable_on_overlap_view it closes instead, and a later call with true does
// nothing.
void DialoguePanel::OnVisibilityChanged(bool visible) {
    if (!disable_on_overlap_view)
        ActivatePanelObjects(visible);
    else if (!visible)
        ShowPannel(false, true);
}

}  // namespace Tavro

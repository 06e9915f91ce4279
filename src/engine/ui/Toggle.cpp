/*
 * Switches a control between on and off by click, submit or code, in step with its group. Changes
 * run through Set, where the group may keep the toggle on; otherwise the mark is updated and then
 * the event is raised. The toggle is registered while enabled; disabling removes it from the
 * group's list but keeps the reference, so enabling rejoins it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    // Stored before the group is asked: AnyTogglesOn would otherwise still count this toggle when
    // it is the last one going off.
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    if (isOn_ != value) return;  // the group kept it on: nothing changed
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    if (sendCallback) onValueChanged_.Raise(isOn_);
}

// The mark fades in or out (unscaled time), or is set at once.
void Toggle::PlayEffect(bool instant) {
    if (Graphic* mark = graphic_.Get()) mark->CrossFadeAlpha(GraphicAlpha(), instant ? 0.0f : kFadeDuration, true);
}

void Toggle::SetGroup(ToggleGroup* group) { SetGroup(group, true); }
void Toggle::SetGraphic(Graphic* value) {
    graphic_ = value;
    PlayEffect(true);
}

void Toggle::SetGroup(ToggleGroup* group, bool setMemberValue) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    if (setMemberValue) group_ = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        // A toggle that joins while on wins: the others go off.
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::InternalToggle() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetGroup(group_.Get(), false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

}  // namespace Engine

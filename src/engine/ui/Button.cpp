/*
 * Funnels left clicks and submit events through one check, so neither reaches listeners while the
 * button is inactive, disabled or not interactable.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Raise();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace Engine

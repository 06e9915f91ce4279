/*
 * Raises a bound event for each handler call and keeps one flag, so that losing focus reports a
 * release only while a press is open.
 */
#include "game/ui/UICallbacks.h"

namespace Game::Scripts::UI {

void UICallbacks::OnPointerDown(Engine::PointerEventData& eventData) {
    _isPointerDown = true;
    m_pointerDown.Raise(&eventData);
}

void UICallbacks::OnPointerUp(Engine::PointerEventData& eventData) { PointerUp(&eventData); }

void UICallbacks::OnSelect(Engine::BaseEventData& eventData) { m_selected.Raise(&eventData); }

void UICallbacks::OnDeselect(Engine::BaseEventData& eventData) { m_deselected.Raise(&eventData); }

void UICallbacks::OnApplicationFocus(bool focused) {
    // PointerUp clears the flag, so a second focus loss raises nothing until another press.
    if (!focused && _isPointerDown) PointerUp(nullptr);
}

void UICallbacks::PointerUp(Engine::PointerEventData* eventData) {
    _isPointerDown = false;
    m_pointerUp.Raise(eventData);
}

}  // namespace Game::Scripts::UI

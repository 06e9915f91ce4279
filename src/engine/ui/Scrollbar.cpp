/*
 * Shows a value from 0 to 1 by anchoring a handle inside its parent area, and turns left-button
 * drags back into that value. UpdateVisuals derives the anchors from value, size and direction, so
 * the setters lead there. OnBeginDrag records where the handle was grabbed, and OnDrag relies on
 * that offset to work out the new value through UpdateDrag and Set.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace Engine {
namespace {
float& At(Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}
void Scrollbar::SetDirection(Direction value) {
    direction_ = value;
    UpdateVisuals();
}
void Scrollbar::SetSize(float value) {
    if (std::isnan(value)) return;
    size_ = Mathf::Clamp01(value);
    UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int32_t value) {
    numberOfSteps_ = std::clamp(value, 0, 11);
    Set(value_, true);
    UpdateVisuals();
}

float Scrollbar::value() const {
    float v = value_;
    // A step count of 1 would divide by zero, so it acts as continuous. With 5 steps, 0.3 * 4 =
    // 1.2 rounds to 1 and reads back as 0.25.
    if (numberOfSteps_ > 1)
        v = Mathf::Round(v * static_cast<float>(numberOfSteps_ - 1)) / static_cast<float>(numberOfSteps_ - 1);
    return v;
}

void Scrollbar::Set(float input, bool sendCallback) {
    if (std::isnan(input)) return;
    float old = value();
    value_ = Mathf::Clamp01(input);
    // value_ keeps the unsnapped input, but only a change in the snapped value redraws and
    // notifies. With 5 steps, going from 0.26 to 0.3 stays at 0.25 and does neither.
    if (old == value()) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged_.Raise(value());
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.Get();
    if (!handle) return;
    Vector2 anchorMin = Vector2::Zero();
    Vector2 anchorMax = Vector2::One();
    // The handle can travel only over the part it doesn't cover. Size 0.2 and value 0.5 give a
    // movement of 0.4, so the anchors run from 0.4 to 0.6.
    float movement = Mathf::Clamp01(value()) * (1.0f - size_);
    if (reverseValue()) {
        At(anchorMin, axis()) = 1.0f - movement - size_;
        At(anchorMax, axis()) = 1.0f - movement;
    } else {
        At(anchorMin, axis()) = movement;
        At(anchorMax, axis()) = movement + size_;
    }
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
    return IsActiveAndEnabled() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    RectTransform* handle = handleRect_.Get();
    RectTransform* area = handle ? handle->ParentRectTransform() : nullptr;
    if (!area) return;
    Vector2 local;
    if (!UI::ScreenPointToLocalPointInRectangle(area, eventData.position, local)) return;
    Rect areaRect = area->Rect();
    // Taking off half the anchored size turns the pointer position, meant for the handle's centre,
    // into the handle's starting corner.
    Vector2 handleCorner = local - offset_ - areaRect.Position() - (handle->Rect().Size() - handle->SizeDelta()) * 0.5f;
    float remaining = At(areaRect.Size(), axis()) * (1.0f - size_);
    // A handle that fills the area has nowhere to go, and the division below would fail.
    if (remaining <= 0.0f) return;
    float v = At(handleCorner, axis()) / remaining;
    Set(Mathf::Clamp01(reverseValue() ? 1.0f - v : v), true);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    // A press outside the handle keeps a zero offset, so the handle centres on the pointer.
    offset_ = Vector2::Zero();
    RectTransform* handle = handleRect_.Get();
    if (handle && UI::RectangleContainsScreenPoint(handle, eventData.pressPosition)) {
        Vector2 local;
        if (UI::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition, local))
            offset_ = local - handle->Rect().Center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace Engine

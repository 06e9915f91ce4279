/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Input
 * from drags and move events is turned into a value and passed to Set, which clamps, stores,
 * redraws and then notifies. OnPointerDown must run before OnDrag, as it sets the grab offset that
 * UpdateDrag subtracts. Moves that don't change the value fall back to the base class's
 * navigation.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace Engine {
namespace {
float& At(Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
    // Needed even when Set finds the value unchanged, because its share of the range moves. With a
    // maximum of 10, a value of 5 sits at 0.5 above a minimum of 0, but at 0 once the minimum is
    // 5.
    UpdateVisuals();
}
void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    // Turning this on stores the rounded value, so 2.3 becomes 2 and turning it off again doesn't
    // bring the fraction back.
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetDirection(Direction value) {
    direction_ = value;
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

float Slider::value() const { return wholeNumbers_ ? Mathf::Round(value_) : value_; }

float Slider::normalizedValue() const {
    // An empty range would make the division in the inverse interpolation meaningless.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

float Slider::ClampValue(float input) const {
    // Returning the stored value makes Set see no change, so NaN is dropped silently.
    if (std::isnan(input)) return value_;
    // Ordering the bounds lets the minimum be larger than the maximum.
    float v = Mathf::Clamp(input, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? Mathf::Round(v) : v;
}

void Slider::Set(float input, bool sendCallback) {
    float v = ClampValue(input);
    // Also ends the recursion when a listener sets the same value again.
    if (value_ == v) return;
    value_ = v;
    UpdateVisuals();
    if (sendCallback) onValueChanged_.Raise(v);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        auto* image = fill->GetComponent<Image>();
        if (image && image->GetType() == Image::Type::Filled) {
            // A filled image shows the value by its fill amount, so its anchors stay stretched
            // over the whole parent.
            image->SetFillAmount(n);
        } else if (reverseValue()) {
            // The fill grows from the far end: at n = 0.3 it spans 0.7 to 1, where the forward
            // case spans 0 to 0.3.
            At(anchorMin, axis()) = 1.0f - n;
        } else {
            At(anchorMax, axis()) = n;
        }
        fill->SetAnchorMin(anchorMin);
        fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        // Both anchors meet at one point along the axis, so the handle follows the value without
        // stretching that way.
        At(anchorMin, axis()) = At(anchorMax, axis()) = reverseValue() ? 1.0f - n : n;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActiveAndEnabled() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* handle = handleRect_.Get();
    RectTransform* fill = fillRect_.Get();
    // The handle's parent takes precedence over the fill's; with neither, dragging does nothing.
    RectTransform* area = handle ? handle->ParentRectTransform() : fill ? fill->ParentRectTransform() : nullptr;
    if (!area) return;
    Rect r = area->Rect();
    float size = At(r.Size(), axis());
    if (size <= 0.0f) return;
    Vector2 local;
    if (!UI::ScreenPointToLocalPointInRectangle(area, eventData.position, local)) return;
    local = local - r.Position();
    // In an area 200 wide, a pointer 110 from the edge with a grab offset of 10 gives (110 - 10) /
    // 200 = 0.5.
    float v = Mathf::Clamp01((At(local, axis()) - At(offset_, axis())) / size);
    SetNormalizedValue(reverseValue() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    // Runs first so the slider is selected and shown as pressed before its value can change.
    Selectable::OnPointerDown(eventData);
    offset_ = Vector2::Zero();
    RectTransform* handle = handleRect_.Get();
    if (handle && UI::RectangleContainsScreenPoint(handle, eventData.position)) {
        // Grabbing the handle keeps it where it was taken: no jump.
        Vector2 local;
        if (UI::ScreenPointToLocalPointInRectangle(handle, eventData.position, local)) offset_ = local;
    } else {
        // A press beside the handle moves the value there at once, with the offset already zero.
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    bool horizontal = axis() == 0;
    // Flipping the sign keeps the handle moving the way the key points. From right to left, Right
    // lowers the value, which moves the handle right.
    float step = reverseValue() ? -stepSize() : stepSize();
    // Automatic navigation leaves the slider's own axis to the value.
    bool automatic = navigation().mode == Navigation::Mode::Automatic;
    switch (eventData.moveDir) {
        case MoveDirection::Left:
        case MoveDirection::Right:
            // In other modes the value changes only when no control lies that way; otherwise the
            // move goes on to navigation below.
            if (horizontal &&
                (automatic || (eventData.moveDir == MoveDirection::Left ? FindSelectableOnLeft()
                                                                        : FindSelectableOnRight()) == nullptr)) {
                SetValue(value() + (eventData.moveDir == MoveDirection::Right ? step : -step));
                eventData.Use();
                return;
            }
            break;
        case MoveDirection::Up:
        case MoveDirection::Down:
            if (!horizontal &&
                (automatic || (eventData.moveDir == MoveDirection::Down ? FindSelectableOnDown()
                                                                        : FindSelectableOnUp()) == nullptr)) {
                SetValue(value() + (eventData.moveDir == MoveDirection::Up ? step : -step));
                eventData.Use();
                return;
            }
            break;
        case MoveDirection::None: break;
    }
    Selectable::OnMove(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without notifying. Set skips the redraw if nothing
    // changed, hence the separate call after it.
    Set(value_, false);
    UpdateVisuals();
}

}  // namespace Engine

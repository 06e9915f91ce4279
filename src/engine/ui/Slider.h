/*
 * Declares a slider whose value is held between two bounds and can also be read or set as a share
 * of that range. Value changes go through the private Set, while changes to the bounds, direction
 * or rectangles also refresh the anchors. Dragging and directional moves share axis() and
 * reverseValue(), so both follow the chosen direction.
 */
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

// A value between a minimum and a maximum, set by dragging inside the handle's (else the fill's) parent area.
// The fill and handle rectangles are anchored to show the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // Names the way the value grows, from the end that stands for minValue to the one for
    // maxValue.
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue() const { return minValue_; }
    // Clamps the current value to the new range and notifies listeners if that changes it.
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    float value() const;
    void SetValue(float value) { Set(value, true); }
    // Clamps, rounds and redraws like SetValue, but raises no event.
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 .. 1 between minValue and maxValue (0 when they are equal).
    float normalizedValue() const;
    // Interpolates between the bounds, then applies whole-number rounding: 0.34 over 0 .. 10 is
    // 3.4, stored as 3.
    void SetNormalizedValue(float value);
    Direction direction() const { return direction_; }
    void SetDirection(Direction value);
    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    Event<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    void OnEnable() override;

private:
    // 0 selects x and 1 selects y, for both the anchors and the pointer.
    int32_t axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    // True when the value grows against the axis, so positions are mirrored as 1 - n.
    bool reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    bool MayDrag(const PointerEventData& eventData) const;
    float ClampValue(float input) const;
    void Set(float input, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    // One move changes the value by 1 for whole numbers, else by a tenth of the range: 0 .. 5
    // gives 0.5.
    float stepSize() const { return wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    // Set stores it already clamped and rounded.
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    // Either rectangle may be null; UpdateVisuals then skips it.
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Vector2 offset_;  // where in the handle the drag took it
    Event<float> onValueChanged_;
};

}  // namespace Engine

/*
 * Declares a draggable scrollbar whose value, size, step count and direction together decide where
 * the handle is anchored. The public setters store one of these and refresh the handle, while
 * value changes pass through the private Set, which also decides whether listeners hear of them.
 */
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

// A handle of a given size moved along its parent area; value 0 .. 1, optionally in steps.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    // The name gives the way the value grows; axis() and reverseValue() split it into a coordinate
    // and a sign.
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    Direction direction() const { return direction_; }
    void SetDirection(Direction value);
    // Snapped to the steps when numberOfSteps > 1.
    float value() const;
    void SetValue(float value) { Set(value, true); }
    // Still moves the handle; only the event is left out.
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The handle's share of the area, 0 .. 1.
    float size() const { return size_; }
    // Clamped to 0 .. 1; NaN is ignored.
    void SetSize(float value);
    // 0 for continuous, else 2 .. 11 positions.
    int32_t numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int32_t value);
    Event<float>& onValueChanged() { return onValueChanged_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    // 0 picks x and 1 picks y in the At helpers.
    int32_t axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    bool MayDrag(const PointerEventData& eventData) const;
    void Set(float input, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    // Clamped but not snapped, so read it through value() when steps matter.
    float value_ = 0.0f;
    float size_ = 0.2f;
    int32_t numberOfSteps_ = 0;
    // Grab point relative to the handle's centre, kept for the length of a drag.
    Vector2 offset_;
    Event<float> onValueChanged_;
};

}  // namespace Engine

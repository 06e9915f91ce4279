/*
 * Declares the settings, the event handlers and the state they share from frame to frame. Handlers
 * for drags and the wheel place the content at once, while LateUpdate does what takes time. The
 * one-axis normalized setters also serve as the scrollbars' listeners, which ties bars and content
 * together in both directions. Plain settings take effect at their next use; replacing the
 * content, the viewport or a scrollbar also makes the next update report a change.
 */
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Engine {

class RectTransform;
class Scrollbar;

// Moves a content rectangle inside a viewport by drags and scroll wheels, with elastic or clamped edges and
// inertia after a drag. Moves run on unscaled time, in LateUpdate.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Unrestricted content never gets a correction, Elastic may pass an edge and springs back, and
    // Clamped is put back at the edge in the same step.
    enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* value);
    // The visible area; the scroll rect's own rectangle when unset.
    RectTransform* viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* value);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType value) { movementType_ = value; }
    float elasticity() const { return elasticity_; }  // = 0.1 // seconds to settle back
    void SetElasticity(float value) { elasticity_ = value; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float decelerationRate() const { return decelerationRate_; }  // = 0.135 // velocity kept per second
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    float scrollSensitivity() const { return scrollSensitivity_; }  // = 1 // pixels per wheel unit
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
    Vector2 velocity() const { return velocity_; }  // pixels per second
    // Inside the edges this moves the content only with inertia on; otherwise the next LateUpdate
    // outside a drag clears it.
    void SetVelocity(const Vector2& value) { velocity_ = value; }
    Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* value);
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* value);

    // 0 .. 1 on each axis: (0, 0) shows the content's bottom-left, (1, 1) its top-right.
    Vector2 normalizedPosition();
    // Values outside 0 .. 1 are not clamped and move the content past its edge; NaN is ignored.
    void SetNormalizedPosition(const Vector2& value);
    // Not const, because the bounds are measured again at each call.
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOn(value, 0); }
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOn(value, 1); }
    // Raised from LateUpdate, at most once per update, when the content's position or one of the
    // boxes has changed.
    Event<Vector2>& onValueChanged() { return onValueChanged_; }
    // Elastic content past an edge still springs back, since the spring needs no starting speed.
    void StopMovement() { velocity_ = Vector2::Zero(); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // An upright box in the view's own space, so view and content can be compared directly.
    struct Box {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
    };

    RectTransform* viewRect();
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOn(float value, int32_t axis);
    void UpdateScrollbars(const Vector2& offset);
    void UpdatePrevData();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    // Kept as members so that what is removed from a scrollbar is the listener that was added.
    Action<float> horizontalListener_;
    Action<float> verticalListener_;
    Event<Vector2> onValueChanged_;

    Vector2 velocity_;
    bool dragging_ = false;
    // A wheel step came in since the last LateUpdate.
    bool scrolling_ = false;
    // In the view's space; together with the content's position below it is the origin of the
    // current drag.
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    // Only as fresh as the last UpdateBounds call.
    Box viewBounds_;
    Box contentBounds_;
    // The state last reported to scrollbars and listeners; without meaning while hasPrev_ is
    // false.
    Box prevViewBounds_;
    Box prevContentBounds_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
    bool listening_ = false;  // between OnEnable and OnDisable: the scrollbars' listeners are added
};

}  // namespace Engine

/*
 * Moves the content by drags, wheel steps and normalized positions, and lets LateUpdate add the
 * spring and the inertia. UpdateBounds measures view and content in the view's space,
 * CalculateOffset tells how far the content must go back to meet an edge, and
 * SetContentAnchoredPosition writes the result. The bounds are shared state, so they must be
 * measured before an offset is calculated. At the end of LateUpdate a comparison with the last
 * snapshot decides whether scrollbars and listeners are told.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UI.h"

namespace Engine {
namespace {
float& At(Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }

// Turns the distance pulled past an edge into the distance shown, which grows ever more slowly and
// stays below the view size. With a view of 200, a pull of 100 shows 200 * (1 - 1 / 1.275), about
// 43.
float RubberDelta(float overStretching, float viewSize) {
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           Mathf::Sign(overStretching);
}

bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void ScrollRect::SetContent(RectTransform* value) {
    content_ = value;
    // Without a snapshot the next LateUpdate counts as a change, so scrollbars and listeners learn
    // about the new content.
    hasPrev_ = false;
}
void ScrollRect::SetViewport(RectTransform* value) {
    viewport_ = value;
    hasPrev_ = false;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* value) {
    // The old bar must lose the listener before the listener is bound anew below.
    if (Scrollbar* old = horizontalScrollbar_.Get()) old->onValueChanged().Remove(horizontalListener_);
    horizontalScrollbar_ = value;
    horizontalListener_ = Action<float>::Bind(this, &ScrollRect::SetHorizontalNormalizedPosition);
    // While disabled the listener is left out here, because OnEnable adds it; adding it in both
    // places would register it twice.
    if (value && listening_) value->onValueChanged().Add(horizontalListener_);
    hasPrev_ = false;
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* value) {
    if (Scrollbar* old = verticalScrollbar_.Get()) old->onValueChanged().Remove(verticalListener_);
    verticalScrollbar_ = value;
    verticalListener_ = Action<float>::Bind(this, &ScrollRect::SetVerticalNormalizedPosition);
    if (value && listening_) value->onValueChanged().Add(verticalListener_);
    hasPrev_ = false;
}

RectTransform* ScrollRect::viewRect() {
    if (RectTransform* v = viewport_.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content_.Get();
    // The bounds keep their last values when there is nothing to measure.
    if (!view || !c) return;
    Rect vr = view->Rect();
    viewBounds_ = {vr.Min(), vr.Max()};
    // Going through world space takes in scale and rotation between content and view; the result
    // is the upright box around the four corners.
    auto corners = c->WorldCorners();
    Vector2 lo{Mathf::Infinity, Mathf::Infinity};
    Vector2 hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (auto& corner : corners) {
        Vector3 p = view->transform()->InverseTransformPoint(corner);
        lo = Vector2::Min(lo, {p.x, p.y});
        hi = Vector2::Max(hi, {p.x, p.y});
    }
    // Content smaller than the view is padded out to it around its pivot, so it rests at the pivot's side.
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    Vector2 excess = viewBounds_.Size() - size;
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (At(excess, axis) > 0.0f) {
            // For a view from -150 to 150 and content from 50 to 150 with pivot 1, the excess is
            // 200 and the centre moves from 100 to 0. The padded box runs from -150 to 150: the
            // top stays and the padding goes below.
            At(center, axis) -= At(excess, axis) * (At(c->Pivot(), axis) - 0.5f);
            At(size, axis) = At(viewBounds_.Size(), axis);
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction to add after a move by delta, zero while the edges are covered. For a
// view from 0 to 100 and content from 0 to 300, a move of 20 leaves a gap on the left and gives
// -20; a move of -220 puts the right side at 80 and gives 20. Gaps up to 0.001 are ignored.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset = Vector2::Zero();
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta;
    Vector2 max = contentBounds_.max + delta;
    if (horizontal_) {
        float minOffset = viewBounds_.min.x - min.x;
        float maxOffset = viewBounds_.max.x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        float minOffset = viewBounds_.min.y - min.y;
        float maxOffset = viewBounds_.max.y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 current = c->AnchoredPosition();
    // A locked axis keeps its place whatever the caller worked out, so callers need not check the
    // axes themselves.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (!Same(position, current)) {
        c->SetAnchoredPosition(position);
        // Keeps the bounds in step with the position for the calculations that follow.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Stops gliding content as soon as a drag becomes possible, before it has begun.
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content_) return;
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2::Zero();
    UI::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, pointerStartLocalCursor_);
    // OnDrag measures from this start pair instead of adding up deltas, so content held at an edge
    // stays in step with the pointer when it comes back.
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // The velocity is left alone: LateUpdate goes on from it with inertia or the spring.
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content_)
        return;
    Vector2 local;
    if (!UI::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, local)) return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    // First back to the edge, then out again by the softened distance. In a view of 200, a pull of
    // 100 past the left edge has offset -100: the position returns to 0, and subtracting about -43
    // leaves it at 43.
    position = position + offset;
    if (movementType_ == MovementType::Elastic) {
        // Past an edge the content follows the finger less and less.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content_) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1.0f;  // wheel up shows what is above: the content moves down
    // With one free axis the stronger wheel direction drives it, so an ordinary vertical wheel
    // also moves a horizontal list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) scrolling_ = true;
    Vector2 position = content_->AnchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may pass the edge here; LateUpdate pulls it back.
    if (movementType_ == MovementType::Clamped)
        position = position + CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float contentSize = contentBounds_.Size().x;
    float viewSize = viewBounds_.Size().x;
    // With nothing hidden the division below would be by zero or a negative number, so the answer
    // is one of the two ends.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    // The share of the hidden length lying before the view: a view from 0 to 100 and content from
    // -50 to 250 give 50 / 200 = 0.25.
    return (viewBounds_.min.x - contentBounds_.min.x) / (contentSize - viewSize);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float contentSize = contentBounds_.Size().y;
    float viewSize = viewBounds_.Size().y;
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / (contentSize - viewSize);
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    SetNormalizedPositionOn(value.x, 0);
    SetNormalizedPositionOn(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOn(float value, int32_t axis) {
    RectTransform* c = content_.Get();
    RectTransform* view = viewRect();
    if (!c || !view || std::isnan(value)) return;
    UpdateBounds();
    float hidden = At(contentBounds_.Size(), axis) - At(viewBounds_.Size(), axis);
    // The reverse of the getters: 0.25 of 200 hidden units puts the content's minimum 50 before
    // the view's.
    float wantedMin = At(viewBounds_.min, axis) - value * hidden;
    Vector2 shift = Vector2::Zero();
    At(shift, axis) = wantedMin - At(contentBounds_.min, axis);
    // A position already shown ends here, before the velocity is cleared, so a scrollbar that
    // repeats the current value doesn't stop the glide.
    if (std::fabs(At(shift, axis)) <= 0.01f) return;
    // The shift is in the view's space; the anchored position is in the content's parent's.
    Vector3 world = view->transform()->TransformVector({shift.x, shift.y, 0.0f});
    Transform* parent = c->transform()->Parent();
    Vector3 local = parent ? parent->InverseTransformVector(world) : world;
    c->SetAnchoredPosition(c->AnchoredPosition() + Vector2{local.x, local.y});
    // Old inertia must not carry the content away from the place just set.
    At(velocity_, axis) = 0.0f;
    UpdateBounds();
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    if (Scrollbar* h = horizontalScrollbar_.Get()) {
        float cs = contentBounds_.Size().x;
        // The handle shows the visible share and shrinks past an edge: view 100, content 400 and
        // an overshoot of 20 give 80 / 400 = 0.2 instead of 0.25. Content without width fills the
        // bar.
        h->SetSize(cs > 0.0f ? Mathf::Clamp01((viewBounds_.Size().x - std::fabs(offset.x)) / cs) : 1.0f);
        h->SetValue(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar_.Get()) {
        float cs = contentBounds_.Size().y;
        v->SetSize(cs > 0.0f ? Mathf::Clamp01((viewBounds_.Size().y - std::fabs(offset.y)) / cs) : 1.0f);
        v->SetValue(verticalNormalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->AnchoredPosition() : Vector2::Zero();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::Zero());
    // A zero time step would divide by zero in the drag velocity below.
    if (dt > 0.0f) {
        if (!dragging_ && (!Same(offset, Vector2::Zero()) || !Same(velocity_, Vector2::Zero()))) {
            Vector2 position = c->AnchoredPosition();
            for (int32_t axis = 0; axis < 2; ++axis) {
                if (movementType_ == MovementType::Elastic && At(offset, axis) != 0.0f) {
                    float speed = At(velocity_, axis);
                    float smoothTime = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                    float from = At(c->AnchoredPosition(), axis);
                    // SmoothDamp also updates speed, which is stored for the next frame so that
                    // the spring continues smoothly. Recent wheel input makes it three times
                    // slower.
                    At(position, axis) =
                        Mathf::SmoothDamp(from, from + At(offset, axis), speed, smoothTime, Mathf::Infinity, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    At(velocity_, axis) = speed;
                } else if (inertia_) {
                    // The power makes the slowdown independent of the frame rate: at 0.135, a
                    // speed of 1000 falls to 135 after one second, however many frames that takes.
                    At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                    if (std::fabs(At(velocity_, axis)) < 1.0f) At(velocity_, axis) = 0.0f;
                    At(position, axis) += At(velocity_, axis) * dt;
                } else {
                    At(velocity_, axis) = 0.0f;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                // Inertia may have carried the position past an edge, so the offset is taken again
                // for the new place.
                offset = CalculateOffset(position - c->AnchoredPosition());
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            Vector2 newVelocity = (c->AnchoredPosition() - prevPosition_) / dt;
            // Blends in the measured speed, 20% of it for a step of 0.02 seconds, so the release
            // speed reflects several frames and not just the last one.
            velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
        }
    }
    bool changed = !hasPrev_ || !Same(viewBounds_.min, prevViewBounds_.min) ||
                   !Same(viewBounds_.max, prevViewBounds_.max) || !Same(contentBounds_.min, prevContentBounds_.min) ||
                   !Same(contentBounds_.max, prevContentBounds_.max) || !Same(c->AnchoredPosition(), prevPosition_);
    if (changed) {
        UpdateScrollbars(offset);
        onValueChanged_.Raise(normalizedPosition());
        // Taken after the event, so a move that a listener makes through SetNormalizedPosition is
        // part of the snapshot and raises no second event.
        UpdatePrevData();
    }
    // Cleared last, so a wheel step slows the spring only in the update that follows it.
    scrolling_ = false;
}

void ScrollRect::OnEnable() {
    listening_ = true;
    if (Scrollbar* h = horizontalScrollbar_.Get()) h->onValueChanged().Add(horizontalListener_);
    if (Scrollbar* v = verticalScrollbar_.Get()) v->onValueChanged().Add(verticalListener_);
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = horizontalScrollbar_.Get()) h->onValueChanged().Remove(horizontalListener_);
    if (Scrollbar* v = verticalScrollbar_.Get()) v->onValueChanged().Remove(verticalListener_);
    listening_ = false;
    dragging_ = false;
    scrolling_ = false;
    // Enabled again, the content starts at rest.
    velocity_ = Vector2::Zero();
}

}  // namespace Engine

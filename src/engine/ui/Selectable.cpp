/*
 * Tracks whether a control is hovered, pressed, selected or disabled, and fades a tint to match.
 * Event handlers change one flag each and then call EvaluateAndTransition, which derives the state
 * again and starts a fade if the target colour changed. Enabled controls register in a shared list
 * that FindSelectable searches to move the selection in a direction. The selection itself belongs
 * to the EventSystem, and hasSelection_ mirrors it through OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
// Shared by all controls and created on first use. Entries are Refs, so one whose target is gone
// tests false and can be purged.
std::vector<Ref<Selectable>>& Listed() {
    static std::vector<Ref<Selectable>> all;
    return all;
}

// A point on the rectangle's edge in the given local direction.
Vector3 PointOnRectEdge(const RectTransform* rect, Vector2 dir) {
    if (!rect) return Vector3::Zero();
    // Dividing by the larger component pushes the direction out to the edge of a square. (0.6,
    // 0.8) becomes (0.75, 1), which on a 100 by 40 rectangle lies 37.5 across and 20 up from the
    // centre. A zero direction is left alone and yields the centre.
    float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
    if (m > 0.0f) dir = dir / m;
    Rect r = rect->Rect();
    Vector2 p = r.Center() + Vector2::Scale(r.Size(), dir * 0.5f);
    return {p.x, p.y, 0.0f};
}
}  // namespace

std::vector<Selectable*> Selectable::allSelectables() {
    auto& all = Listed();
    // Purging first keeps null pointers out of the result, so callers can use each entry without a
    // check.
    std::erase_if(all, [](const Ref<Selectable>& s) { return !s; });
    std::vector<Selectable*> out;
    for (auto& s : all) out.push_back(s.Get());
    return out;
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A control that can't be used must not keep the selection, or keyboard moves would still
    // start from it. The flag is already false here, so anything that reacts to the deselection
    // sees the control as disabled.
    if (!value && EventSystem::current() && EventSystem::current()->currentSelectedGameObject() == gameObject())
        EventSystem::current()->SetSelectedGameObject(nullptr);
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::EffectiveInteractable(gameObject()); }

void Selectable::SetTransition(Transition value) {
    transition_ = value;
    EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& value) {
    colors_ = value;
    // Clamped on the stored copy, so colors() returns the limited values rather than those passed
    // in.
    colors_.colorMultiplier = std::clamp(colors_.colorMultiplier, 1.0f, 5.0f);
    colors_.fadeDuration = std::max(colors_.fadeDuration, 0.0f);
    EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* value) {
    targetGraphic_ = value;
    // Instant, because the new graphic needs the tint even when the target colour is unchanged, a
    // case the fading path skips.
    EvaluateAndTransition(true);
}

// The order of the tests is the priority: a control that is both selected and hovered reports
// Selected, and a disabled one reports Disabled whatever its other flags say.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Stricter than the Pressed state, which stays while the button is held even after the pointer
// leaves.
bool Selectable::IsPressed() const { return IsActiveAndEnabled() && pointerInside_ && pointerDown_; }

Color Selectable::StateColor(SelectionState state) const {
    if (transition_ != Transition::ColorTint) return Color::White();
    Color c = colors_.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors_.normalColor; break;
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
    }
    return c * colors_.colorMultiplier;
}

// The fade applies only while its target still matches the present state. If a parent group turns
// interaction off, the disabled colour is returned at once, without a fade.
Color Selectable::CurrentTint() const {
    // A canvas group changed under it without an event: show the state it is in now.
    Color target = StateColor(currentSelectionState());
    return target == tintTo_ ? FadedTint() : target;
}

Color Selectable::FadedTint() const {
    // An instant change has zero duration, so this also avoids dividing by it. With a duration of
    // 0.1, 0.04 seconds after the start gives t = 0.4.
    if (tintDuration_ <= 0.0f) return tintTo_;
    float t = (Time::UnscaledTime() - tintStart_) / tintDuration_;
    return Color::Lerp(tintFrom_, tintTo_, t);
}

void Selectable::EvaluateAndTransition(bool instant) {
    Color target = StateColor(currentSelectionState());
    // States may share a colour, as Highlighted and Selected do by default; moving between them
    // must not restart the fade.
    if (target == tintTo_ && !instant) return;
    // Has to be read before tintTo_ and tintStart_ change, since FadedTint uses both. Starting
    // from the colour reached so far avoids a jump when one fade interrupts another.
    tintFrom_ = instant ? target : FadedTint();
    tintTo_ = target;
    tintStart_ = Time::UnscaledTime();
    tintDuration_ = instant ? 0.0f : colors_.fadeDuration;
    if (transition_ == Transition::ColorTint)
        if (Graphic* graphic = targetGraphic_.Get()) graphic->CrossFadeColor(target, tintDuration_, true, true);
}

// Picks the best control in a world-space direction, measuring from the point on this control's
// edge that faces that way to the centre of each candidate. Returns null when nothing lies ahead.
Selectable* Selectable::FindSelectable(Vector3 direction) const {
    direction = direction.Normalized();
    Transform* t = transform();
    // The edge point is computed in local space, so the world direction is rotated back first.
    Vector3 localDir = Quaternion::Inverse(t->Rotation()) * direction;
    Vector3 from = t->TransformPoint(PointOnRectEdge(GetComponent<RectTransform>(), {localDir.x, localDir.y}));
    float best = -Mathf::Infinity;
    Selectable* pick = nullptr;
    for (Selectable* other : allSelectables()) {
        if (other == this || !other->IsActiveAndEnabled() || !other->IsInteractable() ||
            other->navigation_.mode == Navigation::Mode::None)
            continue;
        auto* rect = other->GetComponent<RectTransform>();
        Vector2 center = rect ? rect->Rect().Center() : Vector2::Zero();
        Vector3 to = other->transform()->TransformPoint({center.x, center.y, 0.0f}) - from;
        float dot = Vector3::Dot(direction, to);
        // Drops controls behind or exactly sideways, and also a zero distance, which would divide
        // by zero below.
        if (dot <= 0.0f) continue;
        // Equals the cosine of the angle divided by the distance, so near and well-aligned
        // controls win. Going right, a centre at (100, 0) scores 100 / 10000 = 0.01, and one at
        // (50, 50) scores 50 / 5000 = 0.01; on such a tie the one enabled earlier is kept.
        float score = dot / to.SqrMagnitude();
        if (score > best) {
            best = score;
            pick = other;
        }
    }
    return pick;
}

namespace {
// Modes act as bits: Automatic is 3, so it contains both Horizontal (1) and Vertical (2), while
// None contains neither.
bool Allows(Navigation::Mode mode, Navigation::Mode axis) {
    return (static_cast<int32_t>(mode) & static_cast<int32_t>(axis)) != 0 && mode != Navigation::Mode::Explicit;
}
}  // namespace

Selectable* Selectable::FindSelectableOnLeft() const {
    // An explicit link is returned as it is, possibly null; Navigate checks later whether the
    // target is active. Otherwise left means the control's own left, following its rotation.
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnLeft.Get();
    return Allows(navigation_.mode, Navigation::Mode::Horizontal)
               ? FindSelectable(transform()->Rotation() * Vector3::Left())
               : nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnRight.Get();
    return Allows(navigation_.mode, Navigation::Mode::Horizontal)
               ? FindSelectable(transform()->Rotation() * Vector3::Right())
               : nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnUp.Get();
    return Allows(navigation_.mode, Navigation::Mode::Vertical)
               ? FindSelectable(transform()->Rotation() * Vector3::Up())
               : nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnDown.Get();
    return Allows(navigation_.mode, Navigation::Mode::Vertical)
               ? FindSelectable(transform()->Rotation() * Vector3::Down())
               : nullptr;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    // Avoids starting a selection change from inside another one.
    if (!system || system->alreadySelecting()) return;
    system->SetSelectedGameObject(gameObject());
}

void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
    // Without a usable target the event stays unused and the selection stays put.
    if (!target || !target->IsActiveAndEnabled()) return;
    if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(target->gameObject(), &eventData);
    eventData.Use();
}

void Selectable::OnMove(AxisEventData& eventData) {
    switch (eventData.moveDir) {
        case MoveDirection::Right: Navigate(eventData, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(eventData, FindSelectableOnUp()); break;
        case MoveDirection::Left: Navigate(eventData, FindSelectableOnLeft()); break;
        case MoveDirection::Down: Navigate(eventData, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    EventSystem* system = EventSystem::current();
    // A control with navigation mode None can be pressed but doesn't take the selection.
    if (IsInteractable() && navigation_.mode != Navigation::Mode::None && system)
        system->SetSelectedGameObject(gameObject(), &eventData);
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition();
}

void Selectable::Awake() {
    // Stands in for the editor, which points a new control at the graphic on its object.
    if (!targetGraphic_.IsSet()) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& all = Listed();
    // Removing any earlier entry for this control prevents duplicates and moves a re-enabled one
    // to the end.
    std::erase_if(all, [this](const Ref<Selectable>& s) { return !s || s.Get() == this; });
    all.emplace_back(this);
    EventSystem* system = EventSystem::current();
    // OnDisable cleared the flag, so it is read again from the event system.
    hasSelection_ = system && system->currentSelectedGameObject() == gameObject();
    pointerDown_ = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // Leaves the list before the selection is cleared, so a search made in response can't find
    // this control.
    std::erase_if(Listed(), [this](const Ref<Selectable>& s) { return !s || s.Get() == this; });
    EventSystem* system = EventSystem::current();
    if (system && !system->alreadySelecting() && system->currentSelectedGameObject() == gameObject())
        system->SetSelectedGameObject(nullptr);
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    EvaluateAndTransition(true);
}

}  // namespace Engine

/*
 * Resizes a rectangle one axis at a time when the layout system calls the two SetLayout methods.
 * The setters and enabling resize nothing themselves: they only ask for a rebuild, and LimitAxis
 * does the work during that pass. Sizes it forces are entered in the tracker as driven, and
 * disabling clears those entries.
 */
#include "game/ui/RectSizeLimiter.h"

#include "engine/core/Assert.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Game::Scripts::UI {

using Engine::DrivenTransformProperties;
using Engine::RectTransform;

namespace {
// Vector2's == is approximate; a limit changes on any difference above this squared length.
bool Differs(const Engine::Vector2& a, const Engine::Vector2& b) { return (a - b).SqrMagnitude() >= 9.99999944e-11f; }
}  // namespace

void RectSizeLimiter::SetMaxSize(const Engine::Vector2& value) {
    if (!Differs(m_maxSize, value)) return;
    m_maxSize = value;
    SetDirty();
}

void RectSizeLimiter::SetMinSize(const Engine::Vector2& value) {
    if (!Differs(m_minSize, value)) return;
    m_minSize = value;
    SetDirty();
}

void RectSizeLimiter::OnEnable() { SetDirty(); }

void RectSizeLimiter::OnDisable() {
    // Marks the layout directly, since the active check in SetDirty could drop the request while
    // the component is being disabled.
    m_Tracker.Clear();
    Engine::LayoutRebuilder::MarkLayoutForRebuild(m_rectTransform.Get());
}

void RectSizeLimiter::SetLayoutHorizontal() { LimitAxis(0); }
void RectSizeLimiter::SetLayoutVertical() { LimitAxis(1); }

void RectSizeLimiter::LimitAxis(int32_t axis) {
    RectTransform* rect = m_rectTransform.Get();
    ENGINE_ASSERT(rect, "RectSizeLimiter needs its rectangle");
    if (!rect) return;
    auto along = static_cast<RectTransform::Axis>(axis);
    auto driven = axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY;
    float maximum = m_maxSize[axis];
    if (maximum > 0.0f && rect->Rect().Size()[axis] > maximum) {
        rect->SetSizeWithCurrentAnchors(along, maximum);
        m_Tracker.Add(this, rect, driven);
    }
    // Reads the size again because the maximum may just have shrunk it: with maximum 100 and
    // minimum 150, a width of 200 goes to 100 and then to 150.
    float minimum = m_minSize[axis];
    if (minimum > 0.0f && rect->Rect().Size()[axis] < minimum) {
        rect->SetSizeWithCurrentAnchors(along, minimum);
        m_Tracker.Add(this, rect, driven);
    }
}

void RectSizeLimiter::SetDirty() {
    if (IsActiveAndEnabled()) Engine::LayoutRebuilder::MarkLayoutForRebuild(m_rectTransform.Get());
}

}  // namespace Game::Scripts::UI

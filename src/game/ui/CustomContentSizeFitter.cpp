/*
 * Fits the object's own rectangle in two layout passes, horizontal and then vertical, which share
 * HandleSelfFittingAlongAxis with axis 0 for x and 1 for y. Changing a fit mode does not resize
 * anything itself; it marks the layout for a rebuild, and the size follows when the passes run.
 */
#include "game/ui/CustomContentSizeFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Assert.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace Game::Scripts::UI {

using Engine::DrivenTransformProperties;
using Engine::RectTransform;

std::array<Engine::Vector3, 4> CustomContentSizeFitter::m_fourCorners{};

void CustomContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (m_HorizontalFit == mode) return;
    m_HorizontalFit = mode;
    SetDirty();
}

void CustomContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (m_VerticalFit == mode) return;
    m_VerticalFit = mode;
    SetDirty();
}

RectTransform* CustomContentSizeFitter::rectTransform() {
    if (!m_Rect) m_Rect = GetComponent<RectTransform>();
    return m_Rect.Get();
}

void CustomContentSizeFitter::SetLayoutHorizontal() {
    // The tracker is cleared in this pass and not in the vertical one, which adds to the same
    // record. Run in the other order, the vertical entry would be lost.
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void CustomContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void CustomContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis) {
    FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rect = rectTransform();
    ENGINE_ASSERT(rect, "CustomContentSizeFitter needs a RectTransform on its object");
    if (!rect) return;
    m_Tracker.Add(this, rect,
                  axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);

    RectTransform* parent = rect->ParentRectTransform();
    ENGINE_ASSERT(parent, "CustomContentSizeFitter needs a parent RectTransform when it fits an axis");
    if (!parent) return;
    m_fourCorners = parent->LocalCorners();
    // Corners 0 and 2 are diagonal opposites: (-100, -50) and (100, 50) give 200 on axis 0 and 100
    // on axis 1.
    float parentSize = std::fabs(m_fourCorners[0][axis] - m_fourCorners[2][axis]);

    float contentSize = mode == FitMode::MinSize ? Engine::LayoutUtility::GetMinSize(rect, axis)
                                                 : Engine::LayoutUtility::GetPreferredSize(rect, axis);
    // A parent of 200 with content of 260 gives 260, and with content of 120 it gives 200.
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), std::max(parentSize, contentSize));
}

void CustomContentSizeFitter::SetDirty() {
    // While the component is inactive or disabled, a new mode is just stored.
    if (IsActiveAndEnabled()) Engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

}  // namespace Game::Scripts::UI

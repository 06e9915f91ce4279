/*
 * Sizes the rectangle on its own object from a fit mode per axis. A changed mode or an enable only
 * marks the rectangle for rebuild; the size is written later, when the two SetLayout calls run
 * FitAlongAxis.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutRebuilderInternal.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (horizontalFit_ == mode) return;
    horizontalFit_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (verticalFit_ == mode) return;
    verticalFit_ = mode;
    SetDirty();
}

// Axis 0 is horizontal and any other value vertical. The same number is cast to
// RectTransform::Axis, so both numberings must agree. An unconstrained axis keeps its size.
void ContentSizeFitter::FitAlongAxis(int32_t axis) {
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    auto* rect = GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !rect) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                          : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() { FitAlongAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { FitAlongAxis(1); }

void ContentSizeFitter::SetDirty() {
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetComponent<RectTransform>());
}

void ContentSizeFitter::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void ContentSizeFitter::OnEnable() {
    LayoutRebuilderInternal::Track(this);
    SetDirty();
}

// Marks the rebuild directly, so the request does not depend on the IsActiveAndEnabled test in
// SetDirty.
void ContentSizeFitter::OnDisable() {
    LayoutRebuilderInternal::Untrack(this);
    LayoutRebuilder::MarkLayoutForRebuild(GetComponent<RectTransform>());
}

}  // namespace Engine

/*
 * Sizes the object's own rectangle from its aspect ratio during the layout steps. Setters and
 * enabling only mark the layout for rebuild; the size is written when the layout system calls back
 * into UpdateRect.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutRebuilderInternal.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    if (aspectMode_ == mode) return;
    aspectMode_ = mode;
    SetDirty();
}

void AspectRatioFitter::SetAspectRatio(float value) {
    // NaN compares unequal even to itself, so the equality check below could not stop it.
    if (std::isnan(value)) return;
    // The lower bound also keeps the divisions in UpdateRect away from zero.
    value = Mathf::Clamp(value, 0.001f, 1000.0f);
    if (aspectRatio_ == value) return;
    aspectRatio_ = value;
    SetDirty();
}

void AspectRatioFitter::UpdateRect() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || !IsActiveAndEnabled()) return;
    switch (aspectMode_) {
        case AspectMode::None: break;
        case AspectMode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->Rect().height * aspectRatio_);
            break;
        case AspectMode::WidthControlsHeight:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->Rect().width / aspectRatio_);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            RectTransform* parent = rect->ParentRectTransform();
            if (!parent) break;
            Vector2 parentSize = parent->Rect().Size();
            rect->SetAnchorMin(Vector2::Zero());
            rect->SetAnchorMax(Vector2::One());
            rect->SetAnchoredPosition(Vector2::Zero());
            // With stretched anchors the size delta is what the size exceeds the parent's by.
            Vector2 sizeDelta = Vector2::Zero();
            // For a 400 x 200 parent and ratio 1, the parent is wider. Fitting sets x to 200 - 400
            // = -200, giving 200 x 200; enveloping sets y to 400 - 200 = 200, giving 400 x 400.
            bool parentWider = parentSize.y * aspectRatio_ < parentSize.x;
            if (parentWider != (aspectMode_ == AspectMode::FitInParent))
                sizeDelta.y = parentSize.x / aspectRatio_ - parentSize.y;
            else
                sizeDelta.x = parentSize.y * aspectRatio_ - parentSize.x;
            rect->SetSizeDelta(sizeDelta);
            break;
        }
    }
}

void AspectRatioFitter::SetDirty() {
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetComponent<RectTransform>());
}

void AspectRatioFitter::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void AspectRatioFitter::OnEnable() {
    LayoutRebuilderInternal::Track(this);
    SetDirty();
}

void AspectRatioFitter::OnDisable() {
    LayoutRebuilderInternal::Untrack(this);
    // Marks directly, without the active check in SetDirty, so the layout is also rebuilt when the
    // fitter is switched off.
    LayoutRebuilder::MarkLayoutForRebuild(GetComponent<RectTransform>());
}

}  // namespace Engine

/*
 * Provides the steps layout groups share: gathering the children to arrange, keeping size totals
 * per axis, and placing a child. CalculateLayoutInputHorizontal fills rectChildren_, so it has to
 * run before that list is used. Axis 0 is horizontal and 1 vertical throughout, with vertical
 * positions counted down from the top. Changes to padding or alignment only mark the layout for
 * rebuild; they move no child themselves.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutRebuilderInternal.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* LayoutGroup::OwnRect() const {
    auto* rect = GetComponent<RectTransform>();
    ENGINE_ASSERT(rect, "a laid-out layout group has its RectTransform (added in Awake)");
    return rect;
}

void LayoutGroup::SetPadding(const RectOffset& value) {
    padding_ = value;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    childAlignment_ = value;
    SetDirty();
}

// Rebuilds the child list from scratch in child order, leaving out inactive children and those
// without a RectTransform.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    GameObject* go = gameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->Child(i);
        if (!child->ActiveInHierarchy()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        auto ignorers = child->GetComponents<ILayoutIgnorer>();
        bool laidOut = ignorers.empty();
        // One ignorer that answers false is enough to keep the child in; it is left out only if
        // all of them say to ignore it.
        for (auto* ignorer : ignorers) laidOut = laidOut || !ignorer->IgnoreLayout();
        if (laidOut) rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int32_t axis) const {
    return AnchorShares(childAlignment_)[axis];
}

float LayoutGroup::StartOffset(int32_t axis, float requiredSpaceWithoutPadding) const {
    return StartOffset(axis, requiredSpaceWithoutPadding, OwnRect()->Rect().Size()[axis]);
}

// Gives the leading padding plus the alignment's share of the spare room. With 200 available, 100
// required, left padding 10, 20 in total and a share of 0.5, the surplus is 80 and the offset 50.
// A negative surplus moves the start back the same way.
float LayoutGroup::StartOffset(int32_t axis, float requiredSpaceWithoutPadding, float available) const {
    float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int32_t axis, float pos) {
    SetChildAlongAxisWithScale(child, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int32_t axis, float pos, float size) {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int32_t axis, float pos, float scaleFactor) {
    SetChildAlongAxisWithScale(child, axis, pos, child->SizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int32_t axis, float pos, float size,
                                             float scaleFactor) {
    if (!child) return;
    // With both anchors at the parent's top left corner, sizeDelta is the size itself and the
    // position is measured from that corner.
    child->SetAnchorMin({0.0f, 1.0f});
    child->SetAnchorMax({0.0f, 1.0f});
    // The whole vector is read and one component replaced, so the other axis keeps its value.
    Vector2 sizeDelta = child->SizeDelta();
    sizeDelta[axis] = size;
    child->SetSizeDelta(sizeDelta);
    // The child's own size stays unscaled; the space it takes, and so where its pivot goes, is scaled.
    Vector2 position = child->AnchoredPosition();
    float pivot = child->Pivot()[axis];
    // pos is the child's near edge, while the position set is that of its pivot. For pos 10, size
    // 40, pivot 0.5 and scale 1, x is 30 and y is -30, negative because y points up; at scale 2, x
    // is 50.
    position[axis] = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.0f - pivot) * scaleFactor;
    child->SetAnchoredPosition(position);
}

void LayoutGroup::SetDirty() {
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetComponent<RectTransform>());
}

void LayoutGroup::Awake() {
    // OwnRect relies on this component being there.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void LayoutGroup::OnEnable() {
    LayoutRebuilderInternal::Track(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    LayoutRebuilderInternal::Untrack(this);
    // These are plain pointers to children, so they are not kept while the group is disabled and
    // its list is no longer refreshed.
    rectChildren_.clear();
    LayoutRebuilder::MarkLayoutForRebuild(GetComponent<RectTransform>());  // gone when the object is destroyed
}

}  // namespace Engine

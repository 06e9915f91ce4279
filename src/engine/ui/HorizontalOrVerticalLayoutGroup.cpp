/*
 * Measures children and places them in a row or a column. CalcAlongAxis adds up what they ask for
 * and stores the totals for the axis; SetChildrenAlongAxis reads those totals back and divides the
 * group's real size by them, so an axis must be measured before it is laid out. Both take their
 * figures for a child from ChildSizes, which keeps the totals and the shares consistent. The
 * setters mark the layout dirty only when a value really changes.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
void HorizontalOrVerticalLayoutGroup::SetSpacing(float value) {
    if (spacing_ == value) return;
    spacing_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    if (childForceExpandWidth_ == value) return;
    childForceExpandWidth_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    if (childForceExpandHeight_ == value) return;
    childForceExpandHeight_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    if (childControlWidth_ == value) return;
    childControlWidth_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    if (childControlHeight_ == value) return;
    childControlHeight_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleWidth(bool value) {
    if (childScaleWidth_ == value) return;
    childScaleWidth_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleHeight(bool value) {
    if (childScaleHeight_ == value) return;
    childScaleHeight_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool value) {
    if (reverseArrangement_ == value) return;
    reverseArrangement_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int32_t axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    // A child the group does not control cannot be squeezed or stretched, so its present size
    // serves as both minimum and preferred.
    if (!controlSize) {
        min = child->SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        LayoutUtility::AxisSizes sizes = LayoutUtility::GetSizes(child, axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    }
    // This applies to uncontrolled children too: their cell grows while they keep their size, and
    // the alignment decides where they sit in it.
    if (forceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical) {
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    // True when the measured axis is not the one the children follow: a row (false) on axis 1
    // gives true, a column (true) on axis 1 gives false.
    bool across = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float scale = axis == 0 ? child->transform()->LocalScale().x : child->transform()->LocalScale().y;
            min *= scale;
            preferred *= scale;
            // The weight is scaled as well because a child's share of the surplus is multiplied by
            // its scale when placed; otherwise the shares would not add up to the surplus.
            flexible *= scale;
        }
        if (across) {
            // Across the line the largest child decides. Padding is added to each candidate
            // because the total already starts at the padding: a child of 50 with padding 20 asks
            // for 70.
            totalMin = Mathf::Max(min + padding, totalMin);
            totalPreferred = Mathf::Max(preferred + padding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after every child, one too many: three children 10 apart have only
    // 20 between them. An empty group added none, so its padding must stay untouched.
    if (!across && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred from falling below minimum, so the interpolation range in
    // SetChildrenAlongAxis is not negative.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical) {
    float size = OwnRect()->Rect().Size()[axis];
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float alignment = AlignmentOnAxis(axis);
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    bool across = isVertical != (axis == 1);
    const auto& children = RectChildren();
    const auto count = static_cast<int32_t>(children.size());
    auto scaleOf = [&](RectTransform* child) {
        if (!useScale) return 1.0f;
        return axis == 0 ? child->transform()->LocalScale().x : child->transform()->LocalScale().y;
    };
    if (across) {
        float innerSize = size - padding;
        for (int32_t k = 0; k < count; ++k) {
            // Reversing changes only which child is taken next; positions still run from the start
            // of the group.
            RectTransform* child = children[static_cast<size_t>(reverseArrangement_ ? count - 1 - k : k)];
            float min, preferred, flexible;
            ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = scaleOf(child);
            // The child fills the inner size, but not below its minimum, nor above its preferred
            // size unless it is flexible. With an inner size of 80, minimum 20 and preferred 50,
            // it gets 50, or 80 when flexible.
            float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            float start = StartOffset(axis, required * scale, size);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                // Places a child that keeps its own size inside its cell: a child of 50 in a cell
                // of 80 with alignment 0.5 moves by 15.
                float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0.0f;
    float totalPreferred = TotalPreferredSize(axis);
    float totalMin = TotalMinSize(axis);
    float totalFlexible = TotalFlexibleSize(axis);
    float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        // If no child wants the surplus, the row or column is aligned as one block. Otherwise it
        // is shared by weight: a surplus of 60 over a total weight of 3 gives 20 per unit.
        if (totalFlexible == 0.0f)
            pos = StartOffset(axis, totalPreferred - padding, size);
        else if (totalFlexible > 0.0f)
            flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0.0f;
    // How far the children can grow from minimum towards preferred: a size of 150 between totals
    // of 100 and 200 gives 0.5. Equal totals would divide by zero, so the factor then stays 0. A
    // group smaller than its minimum leaves the children at their minimum, and they overflow.
    if (totalMin != totalPreferred) minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (int32_t k = 0; k < count; ++k) {
        RectTransform* child = children[static_cast<size_t>(reverseArrangement_ ? count - 1 - k : k)];
        float min, preferred, flexible;
        ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = scaleOf(child);
        // The flexible part is nonzero only when the group exceeds its preferred total, so
        // children reach their preferred size before any surplus is handed out.
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        // Advances by the cell and not by the child's own size, so an uncontrolled child still
        // takes up the whole share it was given.
        pos += childSize * scale + spacing_;
    }
}

}  // namespace Engine

#pragma once
#include <cstdint>

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class RectTransform;

// Lays the children out in a row or a column, spacing pixels apart. Along the main axis each child gets a
// size between its minimum and preferred (as far as the group's size allows) plus its share of the space left
// by flexible weight; across it, the group's inner size within the child's minimum and (when not flexible)
// preferred. Child control makes the group set the children's sizes from their layout elements, else they keep
// their own; force expand gives every child a flexible weight of at least 1; child scale counts the children's
// local scale in the space they take.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float value);
    bool ChildForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool value);
    bool ChildForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool value);
    bool ChildControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool value);
    bool ChildControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool value);
    bool ChildScaleWidth() const { return childScaleWidth_; }
    void SetChildScaleWidth(bool value);
    bool ChildScaleHeight() const { return childScaleHeight_; }
    void SetChildScaleHeight(bool value);
    // Places the children last to first.
    bool ReverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool value);

protected:
    void CalcAlongAxis(int32_t axis, bool isVertical);
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);

private:
    void ChildSizes(RectTransform* child, int32_t axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;
};

}  // namespace Engine

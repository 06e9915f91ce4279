#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Text.h"

namespace Engine {

class RectTransform;

// Insets in pixels from each edge of a rectangle.
struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t Horizontal() const { return left + right; }
    int32_t Vertical() const { return top + bottom; }
};

// The base of the layout groups: places the active children of its object that do not ignore layout, inside
// the padding, and reports the sizes its content needs as the object's layout element (priority 0). Children
// are placed from the parent's upper-left corner: their anchors become (0, 1).
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& value);
    // Where the children sit when they do not fill the group.
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor value);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    int LayoutPriority() const override { return 0; }

    void Awake() override;  // adds the RectTransform when missing
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The children laid out, as of the last CalculateLayoutInputHorizontal.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }
    RectTransform* OwnRect() const;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    float TotalMinSize(int32_t axis) const { return totalMin_[axis]; }
    float TotalPreferredSize(int32_t axis) const { return totalPreferred_[axis]; }
    float TotalFlexibleSize(int32_t axis) const { return totalFlexible_[axis]; }
    // 0 at the start (left or top), 0.5 centred, 1 at the end.
    float AlignmentOnAxis(int32_t axis) const;
    // Where content of that size starts along the axis, from the left or top edge, by the alignment.
    float StartOffset(int32_t axis, float requiredSpaceWithoutPadding) const;
    // The same within an available size along the axis the caller already knows.
    float StartOffset(int32_t axis, float requiredSpaceWithoutPadding, float availableSpace) const;
    // Puts the child at pos from the left or top edge; size (when given) sets its size along the axis, and
    // scaleFactor is the child's scale that the space it takes is multiplied by.
    static void SetChildAlongAxis(RectTransform* child, int32_t axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int32_t axis, float pos, float size);
    static void SetChildAlongAxisWithScale(RectTransform* child, int32_t axis, float pos, float scaleFactor);
    static void SetChildAlongAxisWithScale(RectTransform* child, int32_t axis, float pos, float size,
                                           float scaleFactor);
    void SetDirty();

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;  // valid during one layout rebuild only
    Vector2 totalMin_;
    Vector2 totalPreferred_;
    Vector2 totalFlexible_;
};

}  // namespace Engine

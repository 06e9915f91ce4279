#pragma once
#include <cstdint>

namespace Engine {

class ILayoutElement;
class RectTransform;

// The layout sizes of an object, from every ILayoutElement on it that is not a disabled behaviour: for each size
// the highest-priority elements with an opinion (not negative) answer, the largest of them wins; with none, 0.
// The preferred size is never below the minimum. Axis 0 is horizontal, 1 vertical.
namespace LayoutUtility {

float GetMinWidth(const RectTransform* rect);
float GetPreferredWidth(const RectTransform* rect);
float GetFlexibleWidth(const RectTransform* rect);
float GetMinHeight(const RectTransform* rect);
float GetPreferredHeight(const RectTransform* rect);
float GetFlexibleHeight(const RectTransform* rect);
float GetMinSize(const RectTransform* rect, int32_t axis);
float GetPreferredSize(const RectTransform* rect, int32_t axis);
float GetFlexibleSize(const RectTransform* rect, int32_t axis);

// All three sizes along one axis from one look at the object's elements.
struct AxisSizes {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
};
AxisSizes GetSizes(const RectTransform* rect, int32_t axis);

using Property = float (*)(const ILayoutElement&);
// One size by the rule above, defaultValue when no element has an opinion; source (when given) names the answer.
float GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue,
                        const ILayoutElement** source = nullptr);

}  // namespace LayoutUtility
}  // namespace Engine

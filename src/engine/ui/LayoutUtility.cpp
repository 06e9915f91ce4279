/*
 * Answers how large an object wants to be by asking the layout elements on it in terms of
 * priority. GetLayoutProperty resolves one size and can name the element that gave it; GetSizes
 * resolves three along one axis in a single loop by the same rule. The named getters pass a small
 * accessor to GetLayoutProperty, and the axis getters choose between them. Elements come from
 * ComponentsOf, so calls during a rebuild read the cached lists.
 */
#include "engine/ui/LayoutUtility.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRebuilderInternal.h"
#include "engine/ui/RectTransform.h"

namespace Engine::LayoutUtility {

float GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue,
                        const ILayoutElement** source) {
    if (source) *source = nullptr;
    // Without a rectangle or object the result is 0, whatever defaultValue is.
    if (!rect || !rect->gameObject()) return 0.0f;
    float value = defaultValue;
    int maxPriority = std::numeric_limits<int>::min();
    LayoutRebuilderInternal::LayoutComponents local;
    for (const ILayoutElement* element : LayoutRebuilderInternal::ComponentsOf(rect->gameObject(), local).elements) {
        int priority = element->LayoutPriority();
        if (priority < maxPriority) continue;
        float prop = property(*element);
        // A negative size is skipped before maxPriority is raised, so an element without an
        // opinion does not shut out lower priorities. With priority 0 giving 50 and priority 1
        // giving -1, 30 and 40, the value goes 50, 30, 40.
        if (prop < 0.0f) continue;
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
            if (source) *source = element;
        } else if (prop > value) {
            value = prop;
            if (source) *source = element;
        }
    }
    return value;
}

AxisSizes GetSizes(const RectTransform* rect, int32_t axis) {
    AxisSizes out;
    if (!rect || !rect->gameObject()) return out;
    // Per size, as GetLayoutProperty: the best priority with an opinion so far, and its largest value.
    int priority[3];
    float* value[3] = {&out.min, &out.preferred, &out.flexible};
    for (int& p : priority) p = std::numeric_limits<int>::min();
    LayoutRebuilderInternal::LayoutComponents local;
    for (const ILayoutElement* element : LayoutRebuilderInternal::ComponentsOf(rect->gameObject(), local).elements) {
        int elementPriority = element->LayoutPriority();
        float props[3] = {axis == 0 ? element->MinWidth() : element->MinHeight(),
                          axis == 0 ? element->PreferredWidth() : element->PreferredHeight(),
                          axis == 0 ? element->FlexibleWidth() : element->FlexibleHeight()};
        for (int i = 0; i < 3; ++i) {
            if (elementPriority < priority[i] || props[i] < 0.0f) continue;
            if (elementPriority > priority[i]) {
                *value[i] = props[i];
                priority[i] = elementPriority;
            } else if (props[i] > *value[i]) {
                *value[i] = props[i];
            }
        }
    }
    // The two sizes can come from different elements, so a minimum of 60 with a preferred 40 gives
    // a preferred 60.
    if (out.preferred < out.min) out.preferred = out.min;
    return out;
}

float GetMinWidth(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f);
}
// Two separate look-ups, then the larger result; GetSizes gets the same answer from one loop.
float GetPreferredWidth(const RectTransform* rect) {
    float min = GetMinWidth(rect);
    float preferred = GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f);
    return preferred > min ? preferred : min;
}
float GetFlexibleWidth(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f);
}
float GetMinHeight(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}
float GetPreferredHeight(const RectTransform* rect) {
    float min = GetMinHeight(rect);
    float preferred = GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f);
    return preferred > min ? preferred : min;
}
float GetFlexibleHeight(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

// Here and in the two functions below, an axis other than 0 counts as vertical.
float GetMinSize(const RectTransform* rect, int32_t axis) { return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect); }
float GetPreferredSize(const RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float GetFlexibleSize(const RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

}  // namespace Engine::LayoutUtility

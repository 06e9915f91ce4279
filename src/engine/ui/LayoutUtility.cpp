#include "engine/ui/LayoutUtility.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine::LayoutUtility {

float GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue,
                        const ILayoutElement** source) {
    if (source) *source = nullptr;
    if (!rect || !rect->gameObject()) return 0.0f;
    float value = defaultValue;
    int maxPriority = std::numeric_limits<int>::min();
    for (auto& component : rect->gameObject()->Components()) {
        if (!component->IsAlive()) continue;
        auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (!element) continue;
        if (auto* b = dynamic_cast<const Behaviour*>(component.get()); b && !b->IsActiveAndEnabled()) continue;
        int priority = element->LayoutPriority();
        if (priority < maxPriority) continue;
        float prop = property(*element);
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

float GetMinWidth(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f);
}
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

float GetMinSize(const RectTransform* rect, int32_t axis) { return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect); }
float GetPreferredSize(const RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float GetFlexibleSize(const RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

}  // namespace Engine::LayoutUtility

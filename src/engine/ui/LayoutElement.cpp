/*
 * Holds hand-set layout sizes and asks for a layout rebuild when one of them changes. The size
 * setters go through Set, which leads to SetDirty; enabling and disabling also ask for a rebuild.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// field is one of this object's own members, passed by reference. An equal value returns early and
// so costs no rebuild.
void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (ignoreLayout_ == value) return;
    ignoreLayout_ = value;
    SetDirty();
}
void LayoutElement::SetMinWidth(float value) { Set(minWidth_, value); }
void LayoutElement::SetMinHeight(float value) { Set(minHeight_, value); }
void LayoutElement::SetPreferredWidth(float value) { Set(preferredWidth_, value); }
void LayoutElement::SetPreferredHeight(float value) { Set(preferredHeight_, value); }
void LayoutElement::SetFlexibleWidth(float value) { Set(flexibleWidth_, value); }
void LayoutElement::SetFlexibleHeight(float value) { Set(flexibleHeight_, value); }
void LayoutElement::SetLayoutPriority(int value) {
    if (layoutPriority_ == value) return;
    layoutPriority_ = value;
    SetDirty();
}

void LayoutElement::SetDirty() {
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetComponent<RectTransform>());
}

void LayoutElement::OnEnable() { SetDirty(); }
// Marks directly, since the active test in SetDirty could drop the request while the element is
// being disabled.
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetComponent<RectTransform>()); }

}  // namespace Engine

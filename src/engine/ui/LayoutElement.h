#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

class RectTransform;

// Sizes set by hand for the object's layout, over those of its other elements by priority (default 1).
// Sizes default to -1 ("no opinion"). A change marks the layout for rebuild.
class LayoutElement final : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    // The parent's layout group leaves the object where it is.
    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float value);
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float value);
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value);
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value);
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value);
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value);
    int LayoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float& field, float value);
    void SetDirty();

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int layoutPriority_ = 1;
};

}  // namespace Engine

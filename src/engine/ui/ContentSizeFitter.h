#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

class RectTransform;

// Sizes its own rectangle, keeping the anchors, to the minimum or preferred size of the layout elements on its
// object (a layout group there reports its content), per axis.
class ContentSizeFitter final : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void Awake() override;  // adds the RectTransform when missing
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitAlongAxis(int32_t axis);
    void SetDirty();

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace Engine

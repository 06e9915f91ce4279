#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

class RectTransform;

// Keeps its own rectangle at an aspect ratio (width / height): one side follows the other, or the rectangle
// fits inside or covers its parent's, centred (anchors stretched, anchored position 0).
class AspectRatioFitter final : public Behaviour, public ILayoutSelfController {
public:
    enum class AspectMode : int32_t {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4,
    };

    AspectMode GetAspectMode() const { return aspectMode_; }
    void SetAspectMode(AspectMode mode);
    // Clamped to 0.001 .. 1000.
    float AspectRatio() const { return aspectRatio_; }
    void SetAspectRatio(float value);

    // Both steps apply the ratio: the vertical one again, once the other side is known.
    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }

    void Awake() override;  // adds the RectTransform when missing
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateRect();
    void SetDirty();

    AspectMode aspectMode_ = AspectMode::None;
    float aspectRatio_ = 1.0f;
};

}  // namespace Engine

#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    if (std::isnan(value)) return;
    matchWidthOrHeight_ = Mathf::Clamp01(value);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    float byWidth = screenSize.x / referenceResolution_.x;
    float byHeight = screenSize.y / referenceResolution_.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float logWidth = std::log2(byWidth);
            float logHeight = std::log2(byHeight);
            return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, matchWidthOrHeight_));
        }
        case ScreenMatchMode::Expand: return Mathf::Min(byWidth, byHeight);
        case ScreenMatchMode::Shrink: return Mathf::Max(byWidth, byHeight);
    }
    return 1.0f;
}

}  // namespace Engine

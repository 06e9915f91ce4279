/*
 * Turns the chosen scale mode into the scale factor and reference pixels per unit that a Canvas
 * reads.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"

namespace Engine {

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    if (std::isnan(value)) return;
    matchWidthOrHeight_ = Mathf::Clamp01(value);
}

namespace {
// Gives how many of the unit make one inch, so dots per inch divided by it are pixels per unit.
float DotsPerUnit(CanvasScaler::Unit unit) {
    switch (unit) {
        case CanvasScaler::Unit::Centimeters: return 2.54f;
        case CanvasScaler::Unit::Millimeters: return 25.4f;
        case CanvasScaler::Unit::Inches: return 1.0f;
        case CanvasScaler::Unit::Points: return 72.0f;
        case CanvasScaler::Unit::Picas: return 6.0f;
    }
    return 1.0f;
}
}  // namespace

float CanvasScaler::ComputeReferencePixelsPerUnit() const {
    if (uiScaleMode_ != ScaleMode::ConstantPhysicalSize) return referencePixelsPerUnit_;
    // With the defaults, 100 * 72 / 96 gives 75.
    return referencePixelsPerUnit_ * DotsPerUnit(physicalUnit_) / defaultSpriteDpi_;
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    if (uiScaleMode_ == ScaleMode::ConstantPhysicalSize) {
        float dpi = Screen::Dpi();
        // At 144 dots per inch, points give 144 / 72 = 2.
        return (dpi > 0.0f ? dpi : fallbackScreenDpi_) / DotsPerUnit(physicalUnit_);
    }
    float byWidth = screenSize.x / referenceResolution_.x;
    float byHeight = screenSize.y / referenceResolution_.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending logarithms lets doubling and halving cancel out: ratios 2 and 0.5 at a
            // match of 0.5 give 1, where a plain average gives 1.25.
            float logWidth = std::log2(byWidth);
            float logHeight = std::log2(byHeight);
            return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, matchWidthOrHeight_));
        }
        // The smaller ratio keeps the whole reference area on screen; the larger one, used by
        // Shrink, lets one side overflow.
        case ScreenMatchMode::Expand: return Mathf::Min(byWidth, byHeight);
        case ScreenMatchMode::Shrink: return Mathf::Max(byWidth, byHeight);
    }
    return 1.0f;
}

}  // namespace Engine

#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Sets the scale factor of the canvas on its object while enabled.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class Unit : int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };
    enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode UiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
    // ConstantPixelSize: the scale factor itself.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value) { scaleFactor_ = value; }
    // ScaleWithScreenSize: the resolution the layout is designed for, and how the screen is fitted to it.
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& value) { referenceResolution_ = value; }
    ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
    // MatchWidthOrHeight: 0 follows the width, 1 the height, in between blends them logarithmically.
    // Clamped to 0 .. 1.
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float value);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

    // ConstantPhysicalSize: sizes are in this unit, at the screen's dots per inch (the fallback when the device
    // reports none).
    Unit PhysicalUnit() const { return physicalUnit_; }
    void SetPhysicalUnit(Unit unit) { physicalUnit_ = unit; }
    float FallbackScreenDpi() const { return fallbackScreenDpi_; }
    void SetFallbackScreenDpi(float value) { fallbackScreenDpi_ = value; }
    float DefaultSpriteDpi() const { return defaultSpriteDpi_; }
    void SetDefaultSpriteDpi(float value) { defaultSpriteDpi_ = value; }

    // The canvas's scale factor on a screen of that size in pixels (not checked for sanity; the canvas does that).
    float ComputeScaleFactor(const Vector2& screenSize) const;
    // The canvas's reference pixels per unit: the one set, in the physical unit for ConstantPhysicalSize.
    float ComputeReferencePixelsPerUnit() const;

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
    Unit physicalUnit_ = Unit::Points;
    float fallbackScreenDpi_ = 96.0f;
    float defaultSpriteDpi_ = 96.0f;
};

}  // namespace Engine

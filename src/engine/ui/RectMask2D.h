#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace Engine {

class Camera;
class RectTransform;

// Clips the graphics at and below its object to its rectangle, shrunk by the padding: the renderer clips them
// to MaskableGraphic::ClipRect and skips those outside it, and rays outside it do not reach them.
class RectMask2D : public Behaviour {
public:
    // Left, bottom, right, top; positive values shrink the area.
    Vector4 Padding() const { return padding_; }
    void SetPadding(const Vector4& value) { padding_ = value; }
    // The width of the soft edge along x and y, in canvas units; for the renderer. Negative values read as 0.
    int32_t SoftnessX() const { return softnessX_; }
    int32_t SoftnessY() const { return softnessY_; }
    void SetSoftness(int32_t x, int32_t y);

    RectTransform* rectTransform();
    // The clipping area in the space of the root canvas.
    Engine::Rect CanvasRect();
    // False for a point outside the padded rectangle while the mask is active and enabled.
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera);

private:
    Vector4 padding_;
    int32_t softnessX_ = 0;
    int32_t softnessY_ = 0;
};

}  // namespace Engine

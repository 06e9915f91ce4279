#pragma once
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace Engine {

class Camera;
class GameObject;
class Mask;
class RectMask2D;
class RectTransform;

namespace MaskUtilities {

// Whether the pointer at screenPoint falls inside rt's rectangle shrunk by padding (left, bottom, right, top).
// Screen space is the overlay canvas's world space: the ray runs along +z through the point.
// PENDING(Camera): screen-space-camera and world-space canvases cast the ray from eventCamera.
bool RectContainsScreenPoint(RectTransform& rt, const Vector2& screenPoint, const Camera* eventCamera,
                             const Vector4& padding = Vector4::Zero());

// rt's rectangle, shrunk by padding, in the space of its root canvas (the bounding box of its corners there).
Rect CanvasRect(RectTransform& rt, const Vector4& padding = Vector4::Zero());

// The masks that clip go: active and enabled, on go and its ancestors up to the first object with a canvas that
// sorts on its own; nearest first.
struct MaskChain {
    std::vector<Mask*> masks;
    std::vector<RectMask2D*> rectMasks;
};
MaskChain MasksAbove(const GameObject* go);

}  // namespace MaskUtilities
}  // namespace Engine

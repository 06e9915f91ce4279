#pragma once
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
// sorts on its own. Nearest first.
template <class F>
void ForEachMask(const GameObject* go, F&& visit);

}  // namespace MaskUtilities
}  // namespace Engine

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace Engine::MaskUtilities {

// visit(Mask*) and visit(RectMask2D*) are both called.
template <class F>
void ForEachMask(const GameObject* go, F&& visit) {
    for (; go; go = go->Parent()) {
        for (auto* mask : go->GetComponents<Mask>())
            if (mask->IsActiveAndEnabled()) visit(mask);
        for (auto* mask : go->GetComponents<RectMask2D>())
            if (mask->IsActiveAndEnabled()) visit(mask);
        if (auto* canvas = go->GetComponent<Canvas>(); canvas && canvas->OverrideSorting()) return;
    }
}

}  // namespace Engine::MaskUtilities

/*
 * Turns the mask's rectangle and padding into a clipping area and a hit test, computed from the
 * current layout at each call.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/MaskUtilities.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void RectMask2D::SetSoftness(int32_t x, int32_t y) {
    softnessX_ = std::max(x, 0);
    softnessY_ = std::max(y, 0);
}

RectTransform* RectMask2D::rectTransform() {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

Engine::Rect RectMask2D::CanvasRect() { return MaskUtilities::CanvasRect(*rectTransform(), padding_); }

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) {
    // A disabled mask lets every point through, so its rectangle and padding no longer limit rays.
    if (!IsActiveAndEnabled()) return true;
    return MaskUtilities::RectContainsScreenPoint(*rectTransform(), screenPoint, eventCamera, padding_);
}

}  // namespace Engine

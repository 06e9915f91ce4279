/*
 * Finds the graphic and rectangle on the mask's own object and tests points against that
 * rectangle.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MaskUtilities.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

// Adds the RectTransform when missing, so asking for it can change the object.
RectTransform* Mask::rectTransform() {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

bool Mask::MaskEnabled() const { return IsActiveAndEnabled() && graphic(); }

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) {
    // A mask that is switched off limits nothing.
    if (!IsActiveAndEnabled()) return true;
    return MaskUtilities::RectContainsScreenPoint(*rectTransform(), screenPoint, eventCamera);
}

}  // namespace Engine

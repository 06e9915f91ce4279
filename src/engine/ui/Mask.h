#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Camera;
class Graphic;
class RectTransform;

// Limits its children to the area of the graphic on the same object: the renderer masks them by that graphic
// (see MaskableGraphic::StencilDepth), and rays outside the object's rectangle do not reach them.
class Mask : public Behaviour {
public:
    // Whether the mask's own graphic is drawn too.
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

    // The graphic on the same object, or null.
    Engine::Graphic* graphic() const;
    RectTransform* rectTransform();
    // Active and enabled, with a graphic to mask by.
    bool MaskEnabled() const;
    // False for a point outside the rectangle while the mask is active and enabled.
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera);

private:
    bool showMaskGraphic_ = true;
};

}  // namespace Engine

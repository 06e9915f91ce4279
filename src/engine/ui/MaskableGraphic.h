#pragma once
#include <cstdint>
#include <optional>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A graphic that the Masks and RectMask2Ds at and above its object clip for the renderer. Clipping is worked
// out when asked, from the masks as they are then. Rays are limited by the masks whether or not the graphic
// is maskable (see Graphic::Raycast).
class MaskableGraphic : public Graphic {
public:
    bool Maskable() const { return maskable_; }
    void SetMaskable(bool value) { maskable_ = value; }

    // The intersection of the enabled RectMask2D areas clipping it, in the space of the root canvas; none
    // when no RectMask2D clips it.
    std::optional<Engine::Rect> ClipRect();
    // How many enabled Masks with a graphic lie at and above it (its own object's Mask counts: the mask
    // graphic draws the area).
    int32_t StencilDepth() const;
    // Whether its rectangle lies wholly outside the area its masks leave: the renderer skips it.
    bool IsCulled();

private:
    bool maskable_ = true;
};

}  // namespace Engine

/*
 * Turns the masks above a graphic into a clip rectangle, a mask count and a visibility test,
 * walking the parents anew for each. Areas are intersected in root canvas space, and a graphic
 * that is not maskable gets the answer for no masks.
 */
#include "engine/ui/MaskableGraphic.h"

#include <algorithm>

#include "engine/ui/Mask.h"
#include "engine/ui/MaskUtilities.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
// Spans of 0 to 50 and 30 to 80 give 30 to 50.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect::MinMaxRect(std::max(a.XMin(), b.XMin()), std::max(a.YMin(), b.YMin()), std::min(a.XMax(), b.XMax()),
                            std::min(a.YMax(), b.YMax()));
}
}  // namespace

std::optional<Engine::Rect> MaskableGraphic::ClipRect() {
    if (!maskable_) return std::nullopt;
    std::optional<Engine::Rect> clip;
    for (auto* mask : MaskUtilities::MasksAbove(gameObject()).rectMasks) {
        const Engine::Rect area = mask->CanvasRect();
        // An empty clip means unlimited, so the first area is taken whole.
        clip = clip ? Intersect(*clip, area) : area;
    }
    return clip;
}

int32_t MaskableGraphic::StencilDepth() const {
    if (!maskable_) return 0;
    const auto masks = MaskUtilities::MasksAbove(gameObject()).masks;
    // MasksAbove has checked activity; MaskEnabled also requires a graphic.
    return static_cast<int32_t>(std::count_if(masks.begin(), masks.end(), [](Mask* m) { return m->MaskEnabled(); }));
}

bool MaskableGraphic::IsCulled() {
    if (!maskable_) return false;
    std::optional<Engine::Rect> area = ClipRect();
    for (auto* mask : MaskUtilities::MasksAbove(gameObject()).masks) {
        if (!mask->MaskEnabled()) continue;
        // The stencil never reaches past the mask graphic's rectangle.
        const Engine::Rect r = MaskUtilities::CanvasRect(*mask->rectTransform());
        area = area ? Intersect(*area, r) : r;
    }
    // Without a limiting mask the area is empty and the graphic is not culled.
    return area && !area->Overlaps(MaskUtilities::CanvasRect(*rectTransform()));
}

}  // namespace Engine

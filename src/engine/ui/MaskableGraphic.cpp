#include "engine/ui/MaskableGraphic.h"

#include <algorithm>
#include <type_traits>

#include "engine/ui/MaskUtilities.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect::MinMaxRect(std::max(a.XMin(), b.XMin()), std::max(a.YMin(), b.YMin()), std::min(a.XMax(), b.XMax()),
                            std::min(a.YMax(), b.YMax()));
}
}  // namespace

std::optional<Engine::Rect> MaskableGraphic::ClipRect() {
    if (!maskable_) return std::nullopt;
    std::optional<Engine::Rect> clip;
    MaskUtilities::ForEachMask(gameObject(), [&](auto* mask) {
        if constexpr (std::is_same_v<decltype(mask), RectMask2D*>) {
            Engine::Rect area = mask->CanvasRect();
            clip = clip ? Intersect(*clip, area) : area;
        }
    });
    return clip;
}

int32_t MaskableGraphic::StencilDepth() const {
    if (!maskable_) return 0;
    int32_t depth = 0;
    MaskUtilities::ForEachMask(gameObject(), [&](auto* mask) {
        if constexpr (std::is_same_v<decltype(mask), Mask*>) depth += mask->MaskEnabled() ? 1 : 0;
    });
    return depth;
}

bool MaskableGraphic::IsCulled() {
    if (!maskable_) return false;
    std::optional<Engine::Rect> area;
    MaskUtilities::ForEachMask(gameObject(), [&](auto* mask) {
        if constexpr (std::is_same_v<decltype(mask), Mask*>) {
            if (!mask->MaskEnabled()) return;
            Engine::Rect r = MaskUtilities::CanvasRect(*mask->rectTransform());
            area = area ? Intersect(*area, r) : r;
        } else {
            Engine::Rect r = mask->CanvasRect();
            area = area ? Intersect(*area, r) : r;
        }
    });
    return area && !area->Overlaps(MaskUtilities::CanvasRect(*rectTransform()));
}

}  // namespace Engine

/*
 * Recentres a pivot by shifting the anchored position by the pivot change times size and local
 * scale.
 */
#include "tavro/core/screen/RectTransformUtils.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Tavro {

void RectTransformUtils::CenterPivot(Engine::RectTransform* rt) {
    const Engine::Vector2 centre{0.5f, 0.5f};
    Engine::Vector3 scale = rt->transform()->LocalScale();
    // Computed before SetPivot, as it needs the old pivot: from (0, 0), size 100 by 40 at scale 2
    // shifts by (100, 40).
    Engine::Vector2 shift = MultiplyV2({centre - rt->Pivot(), rt->SizeDelta(), {scale.x, scale.y}});
    rt->SetPivot(centre);
    rt->SetAnchoredPosition(rt->AnchoredPosition() + shift);
}

Engine::Vector2 RectTransformUtils::MultiplyV2(std::initializer_list<Engine::Vector2> vectors) {
    Engine::Vector2 product = Engine::Vector2::One();
    for (const auto& v : vectors) product = Engine::Vector2::Scale(product, v);
    return product;
}

}  // namespace Tavro

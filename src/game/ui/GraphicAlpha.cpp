/*
 * Rewrites the alpha of a graphic's colour, skipping the write when the clamped value is already
 * set, as with 1.5 on an opaque graphic.
 */
#include "game/ui/GraphicAlpha.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace Game::Scripts::UI {

void GraphicAlpha::SetAlpha(float value) {
    auto* target = m_target.Get();
    ENGINE_ASSERT(target, "GraphicAlpha needs its graphic");
    if (!target) return;
    value = std::clamp(value, 0.0f, 1.0f);
    auto color = target->GetColor();
    if (color.a == value) return;
    color.a = value;
    target->SetColor(color);
}

}  // namespace Game::Scripts::UI

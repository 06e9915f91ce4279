#include "engine/ui/GraphicRegistry.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {
// In the order they were enabled; destroyed ones read null and are dropped on the next walk.
std::vector<Ref<Graphic>>& Graphics() {
    static std::vector<Ref<Graphic>> graphics;
    return graphics;
}
}  // namespace

std::vector<Graphic*> GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas) {
    auto& all = Graphics();
    std::erase_if(all, [](const Ref<Graphic>& g) { return !g; });
    std::vector<Graphic*> out;
    if (!canvas) return out;
    for (auto& ref : all)
        if (Graphic* g = ref.Get(); g->IsActiveAndEnabled() && g->canvas() == canvas) out.push_back(g);
    return out;
}

void GraphicRegistry::RegisterGraphic(Graphic* graphic) {
    UnregisterGraphic(graphic);
    if (graphic) Graphics().emplace_back(graphic);
}

void GraphicRegistry::UnregisterGraphic(const Graphic* graphic) {
    std::erase_if(Graphics(), [graphic](const Ref<Graphic>& g) { return !g || g.Get() == graphic; });
}

}  // namespace Engine

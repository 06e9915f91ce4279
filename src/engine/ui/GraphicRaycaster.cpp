#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace Engine {
namespace {
std::vector<Ref<BaseRaycaster>>& EnabledRaycasters() {
    static std::vector<Ref<BaseRaycaster>> raycasters;
    return raycasters;
}

// The canvas whose draw order a canvas's graphics take part in: the nearest root or override-sorting one.
Canvas* SortingCanvasOf(Canvas* canvas) {
    while (canvas && !canvas->IsRootCanvas() && !canvas->OverrideSorting()) {
        GameObject* parent = canvas->gameObject()->Parent();
        Canvas* up = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
        if (!up) break;
        canvas = up;
    }
    return canvas;
}

// What a component's dynamic type is to the walk, looked up once per type: a dynamic_cast per component and
// raycast costs more than the rest of the walk.
struct Kind {
    bool graphic = false;
    bool canvas = false;
    bool rect = false;
};
Kind KindOf(Component* c) {
    static std::unordered_map<const std::type_info*, Kind> kinds;
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    Kind kind{dynamic_cast<Graphic*>(c) != nullptr, dynamic_cast<Canvas*>(c) != nullptr,
              dynamic_cast<RectTransform*>(c) != nullptr};
    kinds.emplace(type, kind);
    return kind;
}

struct Walk {
    const Canvas* own;
    const Canvas* sorting;
    Vector2 point;
    bool ignoreReversed;
    RaycastResult prototype;
    std::vector<RaycastResult>& out;
    int32_t depth = 0;
};

// Pre-order over the sorting canvas's tree, counting every drawn graphic so depth is the draw order; nested
// canvases that sort on their own draw elsewhere and are skipped.
void Visit(GameObject* go, const Canvas* nearest, Walk& w) {
    if (!go->ActiveSelf()) return;
    RectTransform* rect = nullptr;
    bool hasGraphic = false;
    for (auto& component : go->Components()) {
        Kind kind = KindOf(component.get());
        if (kind.rect) rect = static_cast<RectTransform*>(component.get());
        hasGraphic = hasGraphic || kind.graphic;
        if (!kind.canvas || !component->IsAlive()) continue;
        auto* canvas = static_cast<Canvas*>(component.get());
        if (canvas != w.sorting && (!canvas->Enabled() || canvas->OverrideSorting())) return;
        nearest = canvas;
    }
    if (hasGraphic) {
        for (auto& component : go->Components()) {
            if (!KindOf(component.get()).graphic) continue;
            auto* graphic = static_cast<Graphic*>(component.get());
            if (!graphic->IsAlive() || !graphic->Enabled()) continue;
            int32_t depth = w.depth++;
            if (nearest != w.own || !graphic->RaycastTarget() || !rect) continue;
            if (w.ignoreReversed && graphic->transform()->Forward().z < 0.0f) continue;
            if (!GraphicRaycaster::GraphicTakesRay(*graphic, w.point)) continue;
            RaycastResult hit = w.prototype;
            hit.gameObject = go;
            hit.depth = depth;
            hit.worldPosition = {w.point.x, w.point.y, go->transform()->Position().z};
            w.out.push_back(std::move(hit));
        }
    }
    for (size_t i = 0; i < go->ChildCount(); ++i) Visit(go->Child(i), nearest, w);
}
}  // namespace

std::vector<BaseRaycaster*> BaseRaycaster::Raycasters() {
    auto& all = EnabledRaycasters();
    std::erase_if(all, [](const Ref<BaseRaycaster>& r) { return !r; });
    std::vector<BaseRaycaster*> out;
    out.reserve(all.size());
    for (auto& r : all) out.push_back(r.Get());
    return out;
}

void BaseRaycaster::OnEnable() {
    std::erase_if(EnabledRaycasters(), [this](const Ref<BaseRaycaster>& r) { return !r || r.Get() == this; });
    EnabledRaycasters().emplace_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase_if(EnabledRaycasters(), [this](const Ref<BaseRaycaster>& r) { return !r || r.Get() == this; });
}

bool GraphicRaycaster::GraphicTakesRay(Graphic& graphic, const Vector2& screenPoint) {
    // Its rectangle, the canvas groups above it and the masks on the way up.
    return graphic.Raycast(screenPoint, nullptr);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    // PENDING(Camera): world-space canvases need the event camera's ray.
    if (canvas->GetRenderMode() == RenderMode::WorldSpace) return;
    Canvas* sorting = SortingCanvasOf(canvas);
    auto sorted = Canvas::SortedCanvases();
    auto at = std::find(sorted.begin(), sorted.end(), sorting);
    if (at == sorted.end()) return;

    Walk walk{canvas, sorting, eventData.position, ignoreReversedGraphics_, {}, results};
    walk.prototype.module = this;
    walk.prototype.sortingOrder = sorting->SortingOrder();
    walk.prototype.canvasRank = static_cast<int32_t>(at - sorted.begin());
    walk.prototype.screenPosition = eventData.position;
    Visit(sorting->gameObject(), nullptr, walk);
}

}  // namespace Engine

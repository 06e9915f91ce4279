/*
 * Resolves canvas settings through the topmost canvas of the hierarchy and keeps one shared list
 * of enabled canvases, from which the draw order is built. Nested canvases forward render mode,
 * scale and camera to that root, whose own fields then answer. OnEnable and OnDisable maintain the
 * list, while Awake, LateUpdate and the setters for mode and scale refresh the rect so the layout
 * follows.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
// Enabled canvases in the order they were enabled; destroyed ones read null and are dropped on the next walk.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Zero, negative, infinite and NaN scales become 1, so the result can be used as a divisor.
float Sane(float scale) { return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f; }
}  // namespace

// Goes on past the first canvas found, so the last hit is the topmost one. The enabled state is
// not looked at, and a canvas without an object is its own root.
const Canvas* Canvas::Root() const {
    const Canvas* root = this;
    for (GameObject* go = gameObject() ? gameObject()->Parent() : nullptr; go; go = go->Parent())
        if (auto* c = go->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::RootCanvas() { return const_cast<Canvas*>(Root()); }
bool Canvas::IsRootCanvas() const { return Root() == this; }

Engine::RenderMode Canvas::GetRenderMode() const {
    const Canvas* root = Root();
    return root == this ? renderMode_ : root->GetRenderMode();
}

void Canvas::SetRenderMode(Engine::RenderMode mode) {
    renderMode_ = mode;
    // Skipped while there is no object, because rectTransform() may have to add a component to it.
    if (gameObject()) rectTransform()->Refresh();
}

void Canvas::SetSortingOrder(int32_t order) { sortingOrder_ = std::clamp(order, kMinSortingOrder, kMaxSortingOrder); }

float Canvas::ScaleFactor() const {
    const Canvas* root = Root();
    if (root != this) return root->ScaleFactor();
    // In world space the scaler is passed over and the factor set on the canvas applies.
    if (renderMode_ != Engine::RenderMode::WorldSpace) {
        auto* scaler = GetComponent<CanvasScaler>();
        if (scaler && scaler->Enabled()) {
            Vector2 screen{static_cast<float>(Platform::ScreenWidth()), static_cast<float>(Platform::ScreenHeight())};
            return Sane(scaler->ComputeScaleFactor(screen));
        }
    }
    return Sane(scaleFactor_);
}

void Canvas::SetScaleFactor(float value) {
    scaleFactor_ = value;
    if (gameObject()) rectTransform()->Refresh();
}

float Canvas::ReferencePixelsPerUnit() const {
    const Canvas* root = Root();
    auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ComputeReferencePixelsPerUnit() : 100.0f;
}

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

Camera* Canvas::WorldCamera() const {
    const Canvas* root = Root();
    return root == this ? worldCamera_.Get() : root->WorldCamera();
}

Engine::Rect Canvas::PixelRect() const {
    return {0.0f, 0.0f, static_cast<float>(Platform::ScreenWidth()), static_cast<float>(Platform::ScreenHeight())};
}

// Reading the field directly is enough, since the first test has shown this canvas to be the root.
bool Canvas::DrivesRect() const { return IsRootCanvas() && renderMode_ != Engine::RenderMode::WorldSpace; }

RectTransform* Canvas::rectTransform() {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    auto& all = EnabledCanvases();
    // Must come before the loop, which uses each pointer without a null check.
    std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (auto& ref : all) {
        Canvas* c = ref.Get();
        if (!c->IsActiveAndEnabled() || c->GetRenderMode() == Engine::RenderMode::WorldSpace) continue;
        if (c->IsRootCanvas() || c->overrideSorting_) out.push_back(c);
    }
    // Stability keeps ties in enabling order: A, B, C with orders 5, 0, 5 come out as B, A, C.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    LayoutRebuilder::RebuildMarked();
    auto& all = EnabledCanvases();
    std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
    // The walk uses a copy so that a canvas enabled or disabled during a refresh cannot invalidate
    // the iteration.
    auto snapshot = all;
    for (auto& ref : snapshot)
        if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) c->rectTransform()->Refresh();
}

void Canvas::Awake() { rectTransform()->Refresh(); }

void Canvas::OnEnable() {
    RenderPipeline::EnsureHooked();
    auto& all = EnabledCanvases();
    // Dropping an existing entry for this canvas first prevents duplicates and moves a re-enabled
    // canvas to the end, behind its ties.
    std::erase_if(all, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
    all.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(EnabledCanvases(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

void Canvas::LateUpdate() {
    if (IsRootCanvas()) rectTransform()->Refresh();
}

}  // namespace Engine

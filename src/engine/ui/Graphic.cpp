/*
 * Keeps a graphic's mesh and colours and decides whether a pointer hits it. Setters mark state as
 * dirty, and GetMesh rebuilds the geometry when it is next asked for. The graphic's own colour is
 * written into the default mesh, while the renderer colour stays outside it, so a cross-fade runs
 * without rebuilding vertices. Enabling registers the graphic and marks everything dirty;
 * disabling unregisters it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRegistry.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MaskUtilities.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

void Graphic::SetColor(const Engine::Color& value) {
    if (color_ == value) return;
    color_ = value;
    SetVerticesDirty();
}

void Graphic::SetMaterial(Engine::Material* material) {
    if (material_.Get() == material) return;
    material_ = material;
}

Texture* Graphic::mainTexture() const {
    const Engine::Material* material = GetMaterial();
    return material ? material->mainTexture() : nullptr;
}

RectTransform* Graphic::rectTransform() {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

void Graphic::SetLayoutDirty() {
    if (!IsActiveAndEnabled()) return;
    if (auto* rect = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

Engine::Rect Graphic::GetPixelAdjustedRect() { return rectTransform()->Rect(); }

const VertexHelper& Graphic::GetMesh() {
    const Engine::Rect rect = GetPixelAdjustedRect();
    // Comparing the rectangle catches a resize that nobody reported. The flag is cleared after
    // OnPopulateMesh, so a SetVerticesDirty call made inside it has no effect.
    if (verticesDirty_ || MeshIsStale() || !(rect == meshRect_)) {
        mesh_.Clear();
        OnPopulateMesh(mesh_);
        meshRect_ = rect;
        verticesDirty_ = false;
    }
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Engine::Rect r = GetPixelAdjustedRect();
    vh.AddQuad(r.Min(), r.Max(), color_, {0.0f, 0.0f}, {1.0f, 1.0f});
}

Engine::Color Graphic::DrawColor() const {
    Engine::Color c = color_ * rendererColor_;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

void Graphic::CrossFadeColor(const Engine::Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useRGB && !useAlpha) return;
    // Stopping comes first, so the new fade starts from the colour the old one had reached. It
    // also happens when the target equals that colour.
    StopCrossFade();
    const Engine::Color from = rendererColor_;
    // The channels that do not move keep their current values.
    Engine::Color to = targetColor;
    if (!useAlpha) to.a = from.a;
    // Alpha can come straight from the target, because the case with both flags off has already
    // returned.
    if (!useRGB) to = {from.r, from.g, from.b, targetColor.a};
    if (from == to) return;
    // A routine would not run on an inactive object; the fade ends at once there, as without a duration.
    if (!(duration > 0.0f) || !gameObject()->ActiveInHierarchy()) {
        rendererColor_ = to;
        return;
    }
    fade_ = StartRoutine(CrossFade(from, to, duration, ignoreTimeScale));
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor({1.0f, 1.0f, 1.0f, alpha}, duration, ignoreTimeScale, true, false);
}

// The colours are taken by value because the routine outlives the call that started it.
Routine Graphic::CrossFade(Engine::Color from, Engine::Color to, float duration, bool ignoreTimeScale) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await NextFrame{};
        elapsed += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // The last step can pass 1: with a duration of 0.25 and frames of 0.1 the ratios are 0.4,
        // 0.8 and 1.2. The assignment after the loop then sets the exact target in that same
        // frame.
        rendererColor_ = Engine::Color::Lerp(from, to, elapsed / duration);
    }
    rendererColor_ = to;
}

void Graphic::StopCrossFade() {
    if (fade_.IsRunning()) StopRoutine(fade_);
    fade_ = {};
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) {
    if (!IsActiveAndEnabled() || !raycastTarget_) return false;
    if (!MaskUtilities::RectContainsScreenPoint(*rectTransform(), screenPoint, eventCamera)) return false;
    if (!CanvasGroup::EffectiveBlocksRaycasts(gameObject())) return false;
    // Masks are gathered only once the cheaper tests have passed, and a single mask that refuses
    // the point rejects the hit.
    const auto chain = MaskUtilities::MasksAbove(gameObject());
    for (auto* mask : chain.masks)
        if (!mask->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    for (auto* mask : chain.rectMasks)
        if (!mask->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    return true;
}

void Graphic::Awake() { rectTransform(); }

void Graphic::OnEnable() {
    GraphicRegistry::RegisterGraphic(this);
    SetAllDirty();
}

void Graphic::OnDisable() { GraphicRegistry::UnregisterGraphic(this); }

}  // namespace Engine

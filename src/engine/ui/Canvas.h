#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

namespace Engine {

class Camera;
class RectTransform;

enum class RenderMode : int32_t {
    ScreenSpaceOverlay = 0,
    // Drawn by its world camera in front of it; laid out like an overlay (see Canvas::WorldCamera).
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};

// The root of a UI tree, or a nested canvas inside one. A root canvas in a screen-space mode covers the screen
// (see RectTransform) and lays its tree out once per frame, after the LateUpdate of lower-order scripts; the
// layout pass (LayoutRebuilder) then rebuilds the layouts marked for rebuild.
class Canvas : public Behaviour {
public:
    static constexpr int kExecutionOrder = 32000;
    static constexpr int32_t kMinSortingOrder = -32768;
    static constexpr int32_t kMaxSortingOrder = 32767;

    Engine::RenderMode GetRenderMode() const;  // a nested canvas takes its root's
    void SetRenderMode(Engine::RenderMode mode);
    // Clamped to kMinSortingOrder .. kMaxSortingOrder.
    int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order);
    // A nested canvas that sorts on its own, by its own sorting order, instead of drawing inside its parent's.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    // The scale factor of the root canvas: its enabled CanvasScaler's, else the one set here (default 1).
    // Anything that would not be a finite number above 0 reads as 1.
    float ScaleFactor() const;
    void SetScaleFactor(float value);

    // The reference pixels per unit of the root canvas's enabled CanvasScaler, else 100.
    float ReferencePixelsPerUnit() const;
    // ScreenSpaceCamera: the camera that draws the canvas (a nested canvas takes its root's). Without one the
    // canvas is drawn as an overlay.
    // PENDING(Camera): the canvas covers the screen rather than the camera's pixel rect.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    // The screen area in pixels the canvas is drawn to: the whole screen. PENDING(Camera): a camera's pixel rect.
    Engine::Rect PixelRect() const;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // True for a root canvas in a screen-space mode: its RectTransform follows the screen.
    bool DrivesRect() const;
    // The canvas's RectTransform, added when missing.
    RectTransform* rectTransform();

    // Active, enabled screen-space canvases that sort on their own (roots and nested canvases with override
    // sorting), back to front: by sorting order, ties in the order they were enabled.
    static std::vector<Canvas*> SortedCanvases();
    // Rebuilds the layouts marked for rebuild, then lays out every active root canvas, now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    const Canvas* Root() const;

    Engine::RenderMode renderMode_ = Engine::RenderMode::ScreenSpaceOverlay;
    int32_t sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    Ref<Camera> worldCamera_;
};

}  // namespace Engine

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/routines/Routine.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;

// Base of everything a canvas draws. The canvas renderer reads, every frame, the mesh (GetMesh), the texture,
// the renderer colour with the canvas groups' alpha, and the material.
class Graphic : public Behaviour {
public:
    Engine::Color GetColor() const { return color_; }
    void SetColor(const Engine::Color& value);
    // Whether pointer rays can hit it.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // Null: the default UI material. Null once the material has been destroyed.
    Engine::Material* GetMaterial() const { return material_.Get(); }
    void SetMaterial(Engine::Material* material);
    // What the mesh's uvs sample; null: white. The material's "_MainTex" unless a graphic has its own.
    virtual Engine::Texture* mainTexture() const;

    // The object's RectTransform, added when missing.
    RectTransform* rectTransform();
    // The nearest canvas at or above the object, or null.
    Canvas* canvas() const;

    void SetAllDirty();
    void SetVerticesDirty() { verticesDirty_ = true; }
    // Marks the layout the object belongs to for the next layout pass (its sizes may have changed).
    void SetLayoutDirty();
    bool IsVerticesDirty() const { return verticesDirty_; }
    // The geometry in the object's own space, rebuilt first when the vertices are dirty or the rectangle changed.
    const VertexHelper& GetMesh();

    // The colour the renderer multiplies the vertex colours by; cross-fades move it. White by default.
    Engine::Color CanvasRendererColor() const { return rendererColor_; }
    void SetCanvasRendererColor(const Engine::Color& value) { rendererColor_ = value; }
    // The colour as drawn: colour times renderer colour, the alpha also times the canvas groups' alpha.
    Engine::Color DrawColor() const;

    // Moves the renderer colour to target over duration seconds of scaled (or, ignoreTimeScale, unscaled) time,
    // starting with the next frame; a new cross-fade replaces a running one. Without duration, or on an inactive
    // object, it takes the target at once. useRGB / useAlpha choose the channels that move.
    void CrossFadeColor(const Engine::Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    // Moves only the renderer alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Whether a pointer at screenPoint hits this graphic: it is active and enabled and a raycast target, the
    // point lies inside its rectangle and inside every enabled Mask and RectMask2D at and above it (up to a
    // canvas that sorts on its own), and the canvas groups above it block rays. eventCamera may be null for
    // screen-space-overlay canvases.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Fills vh with the geometry, in the object's own space. The default is the rectangle in the colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // True when something the mesh was built from has changed without marking the vertices dirty.
    virtual bool MeshIsStale() const { return false; }
    // The rectangle of the RectTransform.
    Engine::Rect GetPixelAdjustedRect();

private:
    Routine CrossFade(Engine::Color from, Engine::Color to, float duration, bool ignoreTimeScale);
    void StopCrossFade();

    Engine::Color color_ = Engine::Color::White();
    Engine::Color rendererColor_ = Engine::Color::White();
    bool raycastTarget_ = true;
    Ref<Engine::Material> material_;
    bool verticesDirty_ = true;
    VertexHelper mesh_;
    Engine::Rect meshRect_;  // the rectangle the mesh was built for
    RoutineHandle fade_;
};

}  // namespace Engine

#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/events/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace Engine {

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the scene. World space is left-handed (Z forward); camera space and the projection follow the
// mainstream convention of looking down camera-space -Z with OpenGL clip space, so a renderer can use the
// matrices as they are. Screen and viewport points carry in z the distance along the view direction in world
// units. Each frame, after LateUpdate, the render pipeline draws every enabled camera in depth order (cameras
// of equal depth in the order they were enabled), raising onPreRender before and onPostRender after each.
class Camera : public Behaviour {
public:
    ~Camera() override;

    // The first enabled camera whose object is tagged "MainCamera", or null.
    static Camera* Main();
    // The enabled cameras, in the order they were enabled.
    static std::vector<Camera*> AllCameras();
    static int32_t AllCamerasCount();
    static Event<Camera*>& onPreRender();
    static Event<Camera*>& onPostRender();

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    float OrthographicSize() const { return orthographicSize_; }  // half the view's height, world units
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    // Width over height: the pixel rect's (1 when it is empty) unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_.reset(); }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // The part of the screen it draws to, normalized (0, 0, 1, 1 is the whole screen).
    Engine::Rect Rect() const { return rect_; }
    void SetRect(const Engine::Rect& rect) { rect_ = rect; }
    // Rect() on the target (the screen, or the target texture) in pixels, clipped to it.
    Engine::Rect PixelRect() const;
    int32_t PixelWidth() const;
    int32_t PixelHeight() const;
    int32_t CullingMask() const { return cullingMask_; }  // a bit per layer
    void SetCullingMask(int32_t mask) { cullingMask_ = mask; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // Null: the camera draws to the screen; otherwise into the texture, whose size the pixel rect then takes.
    RenderTexture* TargetTexture() const { return targetTexture_.Get(); }
    void SetTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }

    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 WorldToCameraMatrix() const;  // the transform's position and rotation, scale ignored

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point (z is ignored).
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct RenderPipelineAccess;  // the render loop
    static const std::vector<Camera*>& Listed();
    static void RaisePreRender(Camera* camera);
    static void RaisePostRender(Camera* camera);
    // Listeners of an earlier run point at what that run freed.
    static void ForgetListeners();

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    std::optional<float> aspect_;
    float depth_ = 0.0f;
    Engine::Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    int32_t cullingMask_ = -1;  // every layer
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Ref<RenderTexture> targetTexture_;
};

}  // namespace Engine

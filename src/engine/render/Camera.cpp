/*
 * Holds the list of enabled cameras and the render events, and converts points between world,
 * viewport and screen space. Enabling a camera lists it, and disabling or destroying it takes it
 * off. The conversions build on each other: the pixel rect gives the aspect, the aspect feeds the
 * projection, and screen conversions pass through viewport space. Nothing is cached, so a changed
 * setting or transform shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderPipeline.h"

namespace Engine {
namespace {
struct CameraState {
    EnabledList<Camera> enabled;
    Event<Camera*> preRender;
    Event<Camera*> postRender;
};
CameraState& S() {
    static CameraState s;
    return s;
}

// A listener's exception is logged with the camera as context and goes no further, so it cannot
// break off the caller's render loop. Only types derived from std::exception are caught.
void Raise(Event<Camera*>& event, Camera* camera, const char* what) {
    try {
        event.Raise(camera);
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what(), {}, camera);
    }
}

// Used where a camera or a listener is about to be added, so the pipeline is hooked by then. Reads
// and removals use S and leave the hook alone.
CameraState& State() {
    RenderPipeline::EnsureHooked();
    return S();
}

void Unlist(Camera* camera) { S().enabled.Remove(camera); }
}  // namespace

Camera::~Camera() { Unlist(this); }

void Camera::OnEnable() {
    State().enabled.Add(this);
}

void Camera::OnDisable() { Unlist(this); }

Camera* Camera::Main() {
    for (Camera* c : S().enabled.Items())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() { return S().enabled.Items(); }
int32_t Camera::AllCamerasCount() { return static_cast<int32_t>(S().enabled.Items().size()); }
Event<Camera*>& Camera::onPreRender() { return State().preRender; }
Event<Camera*>& Camera::onPostRender() { return State().postRender; }

const std::vector<Camera*>& Camera::Listed() { return S().enabled.Items(); }
void Camera::RaisePreRender(Camera* camera) { Raise(S().preRender, camera, "Camera.onPreRender"); }
void Camera::RaisePostRender(Camera* camera) { Raise(S().postRender, camera, "Camera.onPostRender"); }
// Resets the two events only; the enabled cameras stay listed.
void Camera::ForgetListeners() {
    S().preRender = {};
    S().postRender = {};
}

Engine::Rect Camera::PixelRect() const {
    const RenderTexture* target = targetTexture_.Get();
    float w = static_cast<float>(target ? target->Width() : Screen::Width());
    float h = static_cast<float>(target ? target->Height() : Screen::Height());
    // Clamping the edges rather than the size keeps the visible part in place: x from 0.5 to 1.5
    // on an 800 pixel target becomes 400 to 800. The max below turns an inverted rect into an
    // empty one instead of a negative size.
    float xMin = Mathf::Clamp01(rect_.XMin());
    float xMax = Mathf::Clamp01(rect_.XMax());
    float yMin = Mathf::Clamp01(rect_.YMin());
    float yMax = Mathf::Clamp01(rect_.YMax());
    return Engine::Rect::MinMaxRect(xMin * w, yMin * h, std::max(xMax, xMin) * w, std::max(yMax, yMin) * h);
}

int32_t Camera::PixelWidth() const { return static_cast<int32_t>(std::lround(PixelRect().width)); }
int32_t Camera::PixelHeight() const { return static_cast<int32_t>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
    if (aspect_) return *aspect_;
    Engine::Rect px = PixelRect();
    // The fallback of 1 avoids a division by zero when the rect is empty.
    return px.width > 0.0f && px.height > 0.0f ? px.width / px.height : 1.0f;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    float n = nearClipPlane_;
    float f = farClipPlane_;
    float a = Aspect();
    Matrix4x4 p;
    if (orthographic_) {
        // With size 5 and aspect 2 the scales are 0.1 and 0.2, so x = 10 and y = 5 both land on
        // the clip edge at 1.
        p(0, 0) = 1.0f / (orthographicSize_ * a);
        p(1, 1) = 1.0f / orthographicSize_;
        p(2, 2) = -2.0f / (f - n);
        p(2, 3) = -(f + n) / (f - n);
        p(3, 3) = 1.0f;
    } else {
        float cot = 1.0f / std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        p(0, 0) = cot / a;
        p(1, 1) = cot;
        // These two terms send the near plane to depth -1 and the far plane to 1 after the divide
        // by w. Near and far must differ.
        p(2, 2) = -(f + n) / (f - n);
        p(2, 3) = -2.0f * f * n / (f - n);
        // Puts the distance in front of the camera into w, so dividing by it shrinks what is far
        // away.
        p(3, 2) = -1.0f;
    }
    return p;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = transform();
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
    // The flip turns forward +Z into -Z: a point 10 units ahead gets view z = -10. It must come
    // after the inverse, in camera space.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.Inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(position.x, position.y, position.z, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    // In perspective w is 0 for a point in the camera's own plane, which is then left undivided.
    if (clip.w != 0.0f) {
        clip.x /= clip.w;
        clip.y /= clip.w;
    }
    // Returns the view distance in z, not clip depth, so ViewportToWorldPoint can take the result
    // back.
    return {(clip.x + 1.0f) * 0.5f, (clip.y + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    // At 90 degrees and z = 10 the half height is 10; an orthographic view has the same extent at
    // every distance.
    float halfHeight = orthographic_ ? orthographicSize_
                                     : std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f) * position.z;
    float halfWidth = halfHeight * Aspect();
    Vector3 local{(position.x * 2.0f - 1.0f) * halfWidth, (position.y * 2.0f - 1.0f) * halfHeight, position.z};
    const Transform* t = transform();
    // The local point uses the transform's own +Z forward, so no flip is needed here.
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    Engine::Rect px = PixelRect();
    // For a camera on the right half of an 800 pixel wide screen, viewport x = 0.5 gives 400 + 0.5
    // * 400 = 600.
    return {px.x + position.x * px.width, px.y + position.y * px.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    Engine::Rect px = PixelRect();
    return {(position.x - px.x) / px.width, (position.y - px.y) / px.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    Vector3 nearPoint = ViewportToWorldPoint({position.x, position.y, nearClipPlane_});
    // A second point one unit deeper gives the direction: parallel to the view when orthographic,
    // spreading from the camera position in perspective.
    Vector3 beyond = ViewportToWorldPoint({position.x, position.y, nearClipPlane_ + 1.0f});
    return {nearPoint, beyond - nearPoint};
}

Ray Camera::ScreenPointToRay(const Vector3& position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

}  // namespace Engine

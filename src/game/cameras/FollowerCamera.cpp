/*
 * Drives a camera that follows a target, with smoothed distance, speed-dependent shake and a field
 * of view that changes with speed. LateUpdate places the camera from offsets kept in the target's
 * local space. The render callbacks update the smoothed speed and change the field of view only
 * while this camera renders, so LateUpdate works with the speeds left by the last render. A target
 * may also carry a FollowerCameraPoint, which overrides settings and adds its own offsets.
 */
#include "game/cameras/FollowerCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/cameras/FollowerCameraPoint.h"
#include "game/vehicles/IVehicle.h"

namespace Game::Scripts::Cameras {
namespace {
constexpr float kKmhPerMs = 3.6f;
// Compared with a squared length, so it stands for a distance of about 0.032.
constexpr float kShakeArrivedSqr = 0.001f;
constexpr float kShakeSameSideDot = 0.25f;
using CameraAction = Engine::Action<Engine::Camera*>;
}  // namespace

void FollowerCamera::SetCamera(Engine::Camera* camera) {
    CameraBehaviour::SetCamera(camera);
    // Covers a camera assigned after OnEnable, when Subscribe had returned early for lack of one.
    if (IsActiveAndEnabled()) Subscribe();
}

void FollowerCamera::SetTarget(Engine::Transform* target, bool animate) {
    Engine::Transform* previous = m_target.Get();
    if (target == previous) return;
    if (animate) TransferOffsets(previous, target);
    CameraBehaviour::SetTarget(target);
    // Listeners run while m_vehicle and m_point still belong to the previous target.
    targetChanged.Raise(target);

    m_vehicle = target ? target->GetComponentInParent<Vehicles::IVehicle>() : nullptr;
    auto* point = target ? target->GetComponent<FollowerCameraPoint>() : nullptr;
    m_point = point;
    if (point) ApplyPoint(*point);
}

void FollowerCamera::TransferOffsets(Engine::Transform* from, Engine::Transform* to) {
    if (!to) return;
    const Engine::Matrix4x4 toLocal = to->WorldToLocalMatrix();
    if (from) {
        const Engine::Matrix4x4 fromWorld = from->LocalToWorldMatrix();
        // Goes from the old target's space to world space and on to the new target's, so the
        // offset point does not jump. With unrotated targets at z 10 and 12, an offset of -5 is
        // world z 5 and becomes -7; LateUpdate then eases it to the expected offset.
        m_positionOffset = toLocal.MultiplyPoint3x4(fromWorld.MultiplyPoint3x4(m_positionOffset));
        m_angularOffset = toLocal.MultiplyVector(fromWorld.MultiplyVector(m_angularOffset));
        return;
    }
    // With no previous target, the offsets start from the camera's present view.
    auto* camera = m_camera.Get();
    if (!camera) return;
    Engine::Transform* view = camera->transform();
    m_positionOffset = toLocal.MultiplyPoint3x4(view->Position());
    m_angularOffset = toLocal.MultiplyVector(view->EulerAngles());
}

void FollowerCamera::ApplyPoint(FollowerCameraPoint& point) {
    const CameraPointOverrides overrides = point.overrides();
    // A setting whose flag is absent keeps its current value, including one written by an earlier
    // point.
    if (HasFlag(overrides, CameraPointOverrides::MaxDistance)) m_distanceAtMaxSpeed = point.maxDistance();
    if (HasFlag(overrides, CameraPointOverrides::IgnoreXRotation)) m_ignoreXRotation = point.ignoreXRotation();
    if (HasFlag(overrides, CameraPointOverrides::IgnoreYRotation)) m_ignoreYRotation = point.ignoreYRotation();
    if (HasFlag(overrides, CameraPointOverrides::IgnoreZRotation)) m_ignoreZRotation = point.ignoreZRotation();
    point.OnPointActivated.Raise();
}

Engine::Vector3 FollowerCamera::NextShakeTarget(const Engine::Vector3& previous, float scale,
                                                const std::function<Engine::Vector2()>& draw) {
    Engine::Vector2 p;
    // A zero draw has no direction and is drawn again, so draw must return something else sooner
    // or later or the loop never ends.
    do {
        p = draw();
    } while (p.x == 0.0f && p.y == 0.0f);
    // Sends the shake to the other side when the draw points much the same way as the last target.
    // For a previous (0.8, 0) and a draw of (0.5, 0.1) the dot product is 0.4, so the draw becomes
    // (-0.5, -0.1). The previous target is already scaled, so small shakes seldom reach the
    // threshold.
    if (p.x * previous.x + p.y * previous.y > kShakeSameSideDot) p = -p;
    return {p.x * scale, p.y * scale, 0.0f};
}

void FollowerCamera::LateUpdate() {
    Engine::Transform* target = m_target.Get();
    Engine::Camera* camera = m_camera.Get();
    if (!target || !camera) return;
    const float dt = Engine::Time::SmoothDeltaTime();
    // The share of the remaining gap closed this frame: 0.02 s with a smoothing time of 0.1 gives
    // 0.2. The cap at 1 prevents overshoot on a long frame, and a smoothing time of zero or less
    // snaps at once.
    const float a = m_smoothingTime > 0.0f ? Engine::Mathf::Min(dt / m_smoothingTime, 1.0f) : 1.0f;

    const float k = Engine::Mathf::Clamp01(dt * m_shakeSpeed);
    m_shakeAngularOffset += (m_expectedShakeAngularOffset - m_shakeAngularOffset) * k;
    // A new shake target is drawn only once the current one is nearly reached.
    if ((m_shakeAngularOffset - m_expectedShakeAngularOffset).SqrMagnitude() <= kShakeArrivedSqr) {
        m_expectedShakeAngularOffset =
            NextShakeTarget(m_expectedShakeAngularOffset, m_shakeOverSpeedCurve.Evaluate(m_speed),
                            [] { return Engine::Random::Global().InsideUnitCircle(); });
    }

    // The curve is read at the gap between actual and smoothed speed: positive while speeding up,
    // negative while braking and near zero at a steady speed.
    const float e = m_distanceOverSpeedCurve.Evaluate(m_expectedSpeed - m_speed);
    m_expectedPositionOffset = {0.0f, 0.0f, e * m_distanceAtMaxSpeed};
    m_positionOffset += (m_expectedPositionOffset - m_positionOffset) * Engine::Mathf::Max(a, 0.0f);

    Engine::Vector3 offset = m_positionOffset;
    Engine::Vector3 angles = m_angularOffset + m_shakeAngularOffset;
    if (auto* point = m_point.Get()) {
        offset += point->positionOffset();
        angles += point->angularOffset();
    }
    const Engine::Vector3 base = target->Rotation().EulerAngles();
    // An ignored axis is held at world angle zero, which drops its offset and shake along with the
    // target's rotation.
    const Engine::Vector3 euler{m_ignoreXRotation ? 0.0f : angles.x + base.x,
                                m_ignoreYRotation ? 0.0f : angles.y + base.y,
                                m_ignoreZRotation ? 0.0f : angles.z + base.z};
    camera->transform()->SetPositionAndRotation(target->LocalToWorldMatrix().MultiplyPoint3x4(offset),
                                                Engine::Quaternion::Euler(euler));
}

void FollowerCamera::OnEnable() { Subscribe(); }

void FollowerCamera::OnDisable() {
    // Restores the field of view if disabled in mid-render, since the post-render callback is
    // about to be removed.
    if (m_rendering) OnEndCameraRendering(m_camera.Get());
    Unsubscribe();
}

void FollowerCamera::Subscribe() {
    if (m_subscribed || !m_camera) return;
    Engine::Camera::onPreRender().Add(CameraAction::Bind(this, &FollowerCamera::OnBeginCameraRendering));
    Engine::Camera::onPostRender().Add(CameraAction::Bind(this, &FollowerCamera::OnEndCameraRendering));
    m_subscribed = true;
}

void FollowerCamera::Unsubscribe() {
    if (!m_subscribed) return;
    Engine::Camera::onPreRender().Remove(CameraAction::Bind(this, &FollowerCamera::OnBeginCameraRendering));
    Engine::Camera::onPostRender().Remove(CameraAction::Bind(this, &FollowerCamera::OnEndCameraRendering));
    m_subscribed = false;
}

void FollowerCamera::OnBeginCameraRendering(Engine::Camera* camera) {
    // The render events are shared by all cameras, so others are filtered out. The m_rendering
    // check stops a repeated begin from storing the altered field of view as the original.
    if (!camera || camera != m_camera.Get() || m_rendering) return;
    auto* vehicle = this->vehicle();
    m_expectedSpeed = vehicle ? vehicle->speed() * kKmhPerMs : 0.0f;
    const float dt = Engine::Time::SmoothDeltaTime();
    // The guard reads the smoothing time, the step the speed smoothing.
    const float b = m_smoothingTime > 0.0f ? Engine::Mathf::Min(dt / m_speedSmoothing, 1.0f) : 1.0f;
    // Moves part of the way to the actual speed: from 50 towards 100 with b at 0.1 gives 55.
    m_speed += Engine::Mathf::Max(b, 0.0f) * (m_expectedSpeed - m_speed);
    m_storedFOV = camera->FieldOfView();
    // The curve gives a relative change: 60 degrees with a value of 0.1 renders at 66, and
    // OnEndCameraRendering puts 60 back, so the change never builds up over frames.
    camera->SetFieldOfView(m_storedFOV + m_storedFOV * m_fovOverSpeedCurve.Evaluate(m_speed));
    m_rendering = true;
}

void FollowerCamera::OnEndCameraRendering(Engine::Camera* camera) {
    if (!camera || camera != m_camera.Get() || !m_rendering) return;
    camera->SetFieldOfView(m_storedFOV);
    m_rendering = false;
}

}  // namespace Game::Scripts::Cameras

#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/cameras/CameraBehaviour.h"

namespace Game::Scripts::Vehicles {
class IVehicle;
}

namespace Game::Scripts::Cameras {

class FollowerCameraPoint;

// The riding camera: rigidly on its camera point, plus a pull-back under acceleration, a speed shake and a
// field-of-view boost that holds only while its camera renders.
class FollowerCamera : public CameraBehaviour {
public:
    // After the bike and the player controller have moved.
    static constexpr int kExecutionOrder = 100;

    Engine::Event<Engine::Transform*> targetChanged;

    // Editor fields.
    float m_distanceAtMaxSpeed = 1.5f;
    bool m_ignoreXRotation = false;
    bool m_ignoreYRotation = false;
    bool m_ignoreZRotation = false;
    float m_smoothingTime = 0.2f;  // seconds, >= 0
    float m_speedSmoothing = 1.0f;  // seconds, >= 0
    float m_shakeSpeed = 5.0f;      // >= 0
    // Over a speed in km/h.
    Engine::AnimationCurve m_fovOverSpeedCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 1.0f);
    Engine::AnimationCurve m_shakeOverSpeedCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 1.0f);
    Engine::AnimationCurve m_distanceOverSpeedCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 1.0f);

    void SetCamera(Engine::Camera* camera) override;
    void SetTarget(Engine::Transform* target) override { SetTarget(target, true); }
    // With animate the offsets carry over from the old target, so the camera glides instead of jumping.
    void SetTarget(Engine::Transform* target, bool animate);
    void SetSpeed(float kmh) { m_speed = kmh; }
    void SetDistanceAtMaxSpeed(float distance) { m_distanceAtMaxSpeed = distance; }
    void SetIgnoreXRotation(bool value) { m_ignoreXRotation = value; }
    void SetIgnoreYRotation(bool value) { m_ignoreYRotation = value; }
    void SetIgnoreZRotation(bool value) { m_ignoreZRotation = value; }
    // Target-local; the spawn glide starts from here.
    void SetPositionOffset(const Engine::Vector3& offset) { m_positionOffset = offset; }

    float speed() const { return m_speed; }
    Engine::Vector3 positionOffset() const { return m_positionOffset; }
    Vehicles::IVehicle* vehicle() const { return m_vehicle.Get(); }
    FollowerCameraPoint* point() const { return m_point.Get(); }

    // The speed shake's next target after previous: a point drawn inside the unit circle (again while it is
    // (0, 0)), mirrored when it leans towards previous, times scale.
    static Engine::Vector3 NextShakeTarget(const Engine::Vector3& previous, float scale,
                                           const std::function<Engine::Vector2()>& draw);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnBeginCameraRendering(Engine::Camera* camera);
    void OnEndCameraRendering(Engine::Camera* camera);
    void TransferOffsets(Engine::Transform* from, Engine::Transform* to);
    void ApplyPoint(FollowerCameraPoint& point);

    float m_speed = 0.0f;          // smoothed, km/h
    float m_expectedSpeed = 0.0f;  // km/h
    Engine::Vector3 m_positionOffset;
    Engine::Vector3 m_expectedPositionOffset;
    Engine::Vector3 m_angularOffset;
    Engine::Vector3 m_shakeAngularOffset;
    Engine::Vector3 m_expectedShakeAngularOffset;
    Engine::Ref<FollowerCameraPoint> m_point;
    Engine::Ref<Vehicles::IVehicle> m_vehicle;
    float m_storedFOV = 0.0f;
    bool m_subscribed = false;
    bool m_rendering = false;  // between the begin and end of its camera's render
};

}  // namespace Game::Scripts::Cameras

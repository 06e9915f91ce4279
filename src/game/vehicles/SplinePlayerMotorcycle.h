#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/VertexPath.h"
#include "game/utils/EngineObjectReference.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/IWheel.h"
#include "game/vehicles/Vehicle.h"
#include "tavro/core/audio/PlayingSound.h"

namespace Engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Game::Scripts::Netcode {
class NetworkView;
}
namespace Game::Scripts::Ragdoll {
class RagdollController;
}

namespace Game::Scripts::Vehicles {

class DeathAnalyticsSender;
class DriftModel;

// The visual yaw of the body while braking hard.
struct BrakeDriftSettings {
    float MaxDriftAngle = 60.0f;  // degrees
    float DriftRecoverySpeed = 5.0f;
    float SpeedThreshold = 5.0f;  // m/s
    float DriftIntensityFactor = 40.0f;
    float MinTurnFactor = 0.1f;
};

// The player's motorcycle on its rigid body and wheel colliders, tracking where it is along the road path.
// The player controller steps it: SamplePath and UpdatePhysics every physics step, Simulate every frame; its own
// Update only tracks the path distance and laps. In an online room remote copies only measure speed and
// path position and never crash.
class SplinePlayerMotorcycle : public Vehicle, public virtual ISplinePlayerVehicle {
public:
    static constexpr float BOOSTER_TORQUE = 20000.0f;
    static constexpr const char* HIT_SOUND = "Hit";
    static constexpr const char* CRASH_SOUND = "Crash";
    static constexpr const char* DRIFT_SOUND = "drift";
    static constexpr float FX_VOLUME = 0.5f;

    // Editor fields.
    bool _GOD = false;  // no impact crashes the bike
    std::vector<Utils::EngineObjectReference<IWheel>> m_wheels;
    Engine::Rigidbody* m_rigidbody = nullptr;
    Engine::Transform* m_graphicsHolder = nullptr;
    Engine::Transform* m_frontAxileHolder = nullptr;
    Engine::Transform* m_rearAxileHolder = nullptr;
    Engine::Vector3 m_centerOfMassOffset{0.0f, -0.3f, 0.0f};
    Engine::AnimationCurve m_turnOverSpeedCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.1f);
    Engine::AnimationCurve m_pitchOverSpeedCurve = Engine::AnimationCurve::Linear(0.0f, 0.1f, 1.0f, 1.0f);
    float m_pitchChangeSpeed = 5.0f;
    float m_turnChangeSpeed = 2.0f;
    float m_leanInfluence = 0.2f;  // 0..1
    float m_wheelSpeedThreshold = 1000.0f;
    int32_t m_wheelSubsteps = 30;
    float m_kickImpulseThreshold = 2000.0f;
    Engine::AudioSource* m_signalSound = nullptr;  // the horn
    Netcode::NetworkView* m_networkView = nullptr;
    BrakeDriftSettings m_brakeDriftSettings;
    Engine::GameObject* _overtakeCollider = nullptr;
    Engine::ParticleSystem* _particleSystemHit = nullptr;  // "Sparks"
    Rider::RiderAnimationController* _riderAnimationController = nullptr;
    Rider::RiderCuller* _riderCuller = nullptr;
    Ragdoll::RagdollController* _ragdollController = nullptr;

    bool IsBoostedSpeed = false;  // the maximum-power bonus
    Engine::Ref<Vehicles::DriftModel> DriftModel;  // settable; the game sets none

    // IVehicle
    float rpm() const override { return m_engineRPM; }
    void Simulate(float deltaTime) override;

    // IPhysicsVehicle
    Engine::Rigidbody* rigidbody() const override { return m_rigidbody; }
    Engine::Vector3 velocity() const override;
    void UpdatePhysics(float deltaTime) override;

    // ISplinePlayerVehicle
    Engine::Event<Engine::Vector3>& crushed() override { return m_crushed; }
    Engine::Event<>& reinitialized() override { return m_reinitialized; }
    Rider::RiderCuller* RiderCuller() const override { return _riderCuller; }
    float PassedDistanceMeters() const override { return m_passedDistanceMeters; }
    Rider::RiderAnimationController* RiderAnimationController() const override { return _riderAnimationController; }
    bool MoveInForwardDir() const override { return m_moveInForwardDir; }
    Engine::VertexPath* path() const override { return m_path; }
    void SetPath(Engine::VertexPath* path) override;
    const Engine::PathPoint& closestPoint() const override { return m_closestPoint; }
    SplinePlayerMotorcycle* splinePlayerMotorcycle() override { return this; }
    void SamplePath() override;
    void SamplePath(Engine::VertexPath* path) override;
    void Teleport(float pathDistance) override;
    void Teleport(Engine::VertexPath* path, float pathDistance) override;
    void SetAutomaticGearboxMode(int32_t mode) override;
    // Resets the ride state for a respawn; it does not move the bike.
    void Reinitialize() override;
    void Signal(bool active) override;

    // The closest point becomes the path point at that distance, when a path is set.
    void UpdateClosestPoint(float distance);

    float pathDistance() const { return m_closestPoint.distance; }
    int32_t automaticGearboxMode() const { return m_automaticGearboxMode; }
    int32_t wheelCount() const { return static_cast<int32_t>(m_wheels.size()); }
    // Null outside 0..wheelCount-1.
    IWheel* GetWheel(int32_t index) const;
    bool Crushed() const { return m_isCrushed; }
    bool IsGrounded() const { return m_isGrounded; }
    float PassedDistanceFromTrackZero() const { return _passedDistanceFromTrackZero; }
    float GetCurrentDistanceOnPath() const { return _currentDistanceOnPath; }
    int32_t TrackIndex() const { return _trackIndex; }
    Engine::Transform* Body() const { return m_graphicsHolder; }
    float steerAngle() const { return m_steerAngle; }
    float leanAngle() const { return m_leanAngle; }
    // The drift angle the body's yaw eases toward; 0 while not drifting.
    float brakeDriftAngle() const { return m_brakeDriftAngle; }
    float axileDistance() const { return m_axileDistance; }
    bool AutoMove() const { return _autoMoveIfNoAction; }
    void SetAutomoveIfNoAction(bool value) { _autoMoveIfNoAction = value; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

protected:
    void LateAwake() override;

private:
    float BaseBrakeForce() const;  // 0 without a config
    bool IsRemoteCopy() const;
    Engine::Vector3 Position() const;
    Engine::Vector3 LocalVelocity() const;
    void PublishDriveDistance(float meters);
    void HandleSteering(float deltaTime);
    void HandleStabilization(float deltaTime);
    void UpdateIsGrounded();
    void HandleGearbox(float& force, float deltaTime);
    void HandleWheels(float force);
    void HandleBrakeDrift(float deltaTime);
    void PauseDriftSound();
    void SeedTrackDistance(float distance);

protected:
    Engine::Event<Engine::Vector3> m_crushed;
    Engine::Event<> m_reinitialized;
    bool _autoMoveIfNoAction = false;

    Engine::VertexPath* m_path = nullptr;
    Engine::PathPoint m_closestPoint;
    Engine::Vector3 m_localVelocity;
    float m_engineRPM = 0.0f;
    float m_steerAngle = 0.0f;
    float m_leanAngle = 0.0f;  // degrees
    float m_brakeDriftAngle = 0.0f;
    float m_axileDistance = 0.0f;
    bool m_isGrounded = false;
    bool m_isCrushed = false;
    float m_passedDistanceMeters = 0.0f;
    float _passedDistanceFromTrackZero = 0.0f;
    float _currentDistanceOnPath = 0.0f;
    int32_t _trackIndex = 0;
    float m_prevFrameDistance = 0.0f;
    bool m_moveInForwardDir = false;
    Engine::RigidbodyConstraints m_defaultConstraints = Engine::RigidbodyConstraints::None;
    float m_defaultMass = 1.0f;
    Tavro::Audio::PlayingSound _brakeDriftSound;
    DeathAnalyticsSender* m_deathAnalyticsSender = nullptr;  // added at creation
};

}  // namespace Game::Scripts::Vehicles

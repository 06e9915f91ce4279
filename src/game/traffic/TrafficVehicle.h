#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/spline/VertexPath.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "game/traffic/RoadLayout.h"
#include "game/vehicles/IPhysicsVehicle.h"
#include "game/vehicles/Vehicle.h"

namespace Engine {
class AudioSource;
class Rigidbody;
}  // namespace Engine

namespace Game::Scripts::Vehicles {
class Wheel;
}

namespace Game::Scripts::Traffic {

// The player's graphics setting that keeps traffic cars' head and tail lights off.
bool ReduceTrafficLights();

// The car body of a traffic bot. It follows one lane of the looped road path on its own rigidbody: each physics
// step it tracks a path point at its path distance, pulls the car back onto the lane line and the road height,
// turns its heading toward the path direction and sets the body's velocity from its speed.
class TrafficVehicle : public Vehicles::Vehicle, public virtual Vehicles::IPhysicsVehicle {
public:
    // Editor fields.
    Engine::Ref<Engine::Rigidbody> m_rigidbody;
    std::vector<Engine::Ref<Vehicles::Wheel>> m_wheels;
    float m_turnSpeed = 5.0f;  // per second: how fast the heading follows the path
    float m_blinkTime = 0.2f;  // seconds, at least 0: half period of a headlight flash
    Engine::Ease m_changeLineEase = Engine::Ease::InOutSine;
    float m_changeLineSpeed = 2.0f;  // m/s of lateral glide
    float m_changeLineDelay = 1.0f;  // seconds before the glide starts
    // Sounds
    Engine::Ref<Engine::AudioSource> m_sound;
    float m_volumeMin = 0.0f;
    float m_volumeMax = 1.0f;
    float m_pitchMin = 0.4f;
    float m_pitchMax = 1.0f;
    float m_speedMultiplier = 0.00833f;  // per m/s
    bool _initialyzedOnPathNow = false;  // from placement until the first lane change completes

    Engine::Event<Vehicles::IVehicle*> OnInitialyzeOnPath;
    Engine::Event<Vehicles::IVehicle*> OnCompletePath;

    // IPhysicsVehicle
    Engine::Rigidbody* rigidbody() const override { return m_rigidbody; }
    Engine::Vector3 velocity() const override;
    // Moves the car along its lane by deltaTime; an uninitialised car only reports speed 0.
    void UpdatePhysics(float deltaTime) override;

    // IVehicle
    bool enabled() const override { return Vehicle::enabled(); }
    void SetEnabled(bool value) override { Vehicle::SetEnabled(value); }
    Engine::Transform* transform() const override { return Vehicle::transform(); }
    Engine::GameObject* gameObject() const override { return Vehicle::gameObject(); }
    void SetGas(float value) override;
    // Brake lights from 0.05 up.
    void SetBrake(float value) override;
    void SetTurn(float value) override;

    // Both stop a running flash first.
    void EnableFrontCloseLights() override;
    void DisableFrontCloseLights() override;

    // Places the car on the lane at that path distance, heading along rotation's forward axis.
    void InitializeOnPath(const RoadLane& lane, float pathDistance, const Engine::Vector3& position,
                          const Engine::Quaternion& rotation, bool isReversed);
    void SetPath(Engine::VertexPath* path) { m_path = path; }
    // Takes the lane's offset at once.
    void SetLane(const RoadLane& lane);
    // m/s, along the current velocity (the forward axis while standing still).
    void SetSpeed(float speed);
    // Signals, then glides to the lane's offset after m_changeLineDelay; nothing for the current lane's index.
    void ChangeLine(const RoadLane& lane);
    // Flashes the headlights loops times, ending in the state they started in; nothing for loops <= 0.
    void Blink(int32_t loops);
    void StopBlinking();
    // Null outside 0 .. wheelCount() - 1.
    Vehicles::Wheel* GetWheel(int32_t index) const;
    // Moves the tracked path point to the car and sets the correction toward the lane line; before UpdatePhysics.
    void SamplePath();
    void UpdateCenterOffset(float value) { m_centerOffset = value; }
    void UpdateAdditionalRotation(float value);

    float brakeForce() const;
    int32_t wheelCount() const { return static_cast<int32_t>(m_wheels.size()); }
    bool isChangingLines() const;
    bool isBlinking() const { return m_blinkRoutine.IsRunning(); }
    float pathDistance() const { return m_pathDistance; }
    float directionMultiplier() const { return m_directionMultiplier; }
    const RoadLane& currentLane() const { return m_currentLane; }
    bool Initialyzed() const { return m_initialized; }
    bool InitialyzedOnPathNow() const { return _initialyzedOnPathNow; }
    Engine::VertexPath* Path() const { return m_path; }
    float centerOffset() const { return m_centerOffset; }  // metres right of the path, gliding in a lane change

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine BlinkRoutine(int32_t loops);
    void OnChangeLineComplete();

    Engine::VertexPath* m_path = nullptr;
    RoadLane m_currentLane = RoadLayout::InvalidLane;
    Engine::PathPoint m_expectedPoint;
    Engine::Vector3 m_pathDirection = Engine::Vector3::Forward();
    Engine::Vector3 m_deltaVelocity;
    Engine::Quaternion m_additionalRotation = Engine::Quaternion::Identity();
    float m_pathDistance = 0.0f;
    float m_centerOffset = 0.0f;
    float m_directionMultiplier = 1.0f;
    bool m_initialized = false;
    Engine::Tween m_changeLineTween;
    Engine::Tween m_additionalRotationTween;  // nothing starts it in the game; killed on disable
    Engine::RoutineHandle m_blinkRoutine;
};

}  // namespace Game::Scripts::Traffic

#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Rigidbody;
class WheelCollider;
}  // namespace Engine

namespace Game::Scripts::Vehicles {
class VehicleConfigBase;
class Wheel;
}  // namespace Game::Scripts::Vehicles

namespace Content::Ride {

// PENDING(SplinePlayerMotorcycle): rides a bike template until the player motorcycle lands: steering by speed,
// the levelling impulse, a gearbox without shift delay, drive and brake torque from the bike's config, a crash
// on a hard impact. PENDING(PlayerController): takes gas and brake from the "Vertical" axis and turn from
// "Horizontal".
class StandInMotorcycle final : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -100;

    // Template fields.
    Engine::Rigidbody* m_rigidbody = nullptr;
    Game::Scripts::Vehicles::VehicleConfigBase* m_config = nullptr;
    Game::Scripts::Vehicles::Wheel* m_frontWheel = nullptr;
    Game::Scripts::Vehicles::Wheel* m_rearWheel = nullptr;
    Engine::AnimationCurve m_turnOverSpeedCurve;  // steer degrees per unit of turn, by km/h
    float m_turnChangeSpeed = 4.0f;               // per second
    float m_kickImpulseThreshold = 2000.0f;       // N s
    Engine::Vector3 m_centerOfMassOffset{0.0f, -0.3f, 0.0f};

    float Speed() const { return speed_; }  // m/s along the bike's forward axis
    int32_t Gear() const { return gear_; }
    float Rpm() const { return rpm_; }
    bool Crashed() const { return crashed_; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Stabilize(float dt);
    float Drive(float gas, float dt);

    float speed_ = 0.0f;
    float rpm_ = 0.0f;
    float steer_ = 0.0f;
    int32_t gear_ = 1;
    bool crashed_ = false;
};

}  // namespace Content::Ride

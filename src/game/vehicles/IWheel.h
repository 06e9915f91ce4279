/*
 * Lets code drive a wheel without knowing its class: torque, brake and steering go in, while
 * speed, angle and ground contact can be read back. The methods are pure virtual, so units and
 * signs are up to the implementation.
 */
#pragma once

namespace Engine {
// Declared only, as pointers to these types need no engine headers here.
class GameObject;
class Transform;
class WheelCollider;
}  // namespace Engine

namespace Game::Scripts::Vehicles {

// A wheel of a vehicle: the physics engine's wheel collider and the visual wheel node it turns.
class IWheel {
public:
    // Virtual so that deleting a wheel through an IWheel pointer runs the destructor of its real
    // class.
    virtual ~IWheel() = default;

    virtual bool enabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual Engine::Transform* transform() const = 0;
    virtual Engine::GameObject* gameObject() const = 0;
    virtual Engine::WheelCollider* collider() const = 0;
    virtual float Radius() const = 0;
    virtual float Circumference() const = 0;
    virtual float Mass() const = 0;
    virtual float AngularVelocity() const = 0;
    virtual float SteerAngle() const = 0;
    virtual float RPM() const = 0;
    virtual float TurnInfluence() const = 0;
    virtual float BrakeInfluence() const = 0;
    virtual bool IsGrounded() const = 0;
    virtual bool IsMotored() const = 0;
    virtual void ApplyTorque(float torque) = 0;
    virtual void ApplyBrake(float brakeForce) = 0;
    virtual void Steer(float angle) = 0;
    virtual void UpdateWheel(float deltaTime) = 0;
    virtual void Spin(float deltaAngle) = 0;
    virtual void Roll(float distance) = 0;
};

}  // namespace Game::Scripts::Vehicles

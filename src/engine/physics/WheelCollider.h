#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace Engine {

class Rigidbody;

// The suspension's spring (N/m), damper (N s/m) and the travel, 0 (fully extended) to 1 (fully compressed),
// where the spring is relaxed.
struct WheelSuspensionSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// A wheel of the nearest Rigidbody above its node, solved in every world step. It probes down its node's up
// axis from the node's position over suspension distance + radius (not the own body's colliders, no triggers,
// the layer matrix against its object's layer), pushes the body with the suspension along that axis (never
// pulling) and drives it with slip-curve tyre forces; the reactions go to dynamic ground. The wheel spins from
// motor and brake torque and the tyre's grip. Torques set in FixedUpdate act in the same step.
class WheelCollider final : public Behaviour {
public:
    WheelCollider();
    ~WheelCollider() override;

    float Mass() const { return mass_; }  // = 20 kg
    void SetMass(float mass);
    float Radius() const { return radius_; }  // = 0.5 m
    void SetRadius(float radius);
    float SuspensionDistance() const { return suspensionDistance_; }  // = 0.3 m
    void SetSuspensionDistance(float distance);
    WheelSuspensionSpring SuspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const WheelSuspensionSpring& spring);
    WheelFrictionCurve ForwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(const WheelFrictionCurve& curve) { forwardFriction_ = curve; }
    WheelFrictionCurve SidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve) { sidewaysFriction_ = curve; }

    // Degrees about the suspension axis, positive to the right.
    float SteerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees) { steerAngle_ = degrees; }
    float MotorTorque() const { return motorTorque_; }  // N m, signed
    void SetMotorTorque(float torque) { motorTorque_ = torque; }
    float BrakeTorque() const { return brakeTorque_; }  // N m, >= 0
    void SetBrakeTorque(float torque);

    // Revolutions per minute, signed (positive rolls forward).
    float Rpm() const;
    bool IsGrounded() const { return grounded_; }

    // The body's sub-steps for all its wheels: stepsBelow while the body is slower than speedThreshold (m/s),
    // else stepsAbove.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);

    // The wheel's centre (at its suspension travel) and rotation (steer and spin).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

private:
    // This step's ground contact, from the suspension pass to the tyre pass.
    struct Contact {
        Rigidbody* body = nullptr;    // the wheel's own
        Rigidbody* ground = nullptr;  // the ground's, when it is another body
        Vector3 point;
        Vector3 normal;
        float load = 0.0f;  // N
    };

    static std::vector<WheelCollider*>& Registry();
    static void StepAll(float dt);
    void OnEnable() override;
    void OnDisable() override;
    void Suspend(float dt);
    // The tyre's forward impulse on the body this step; sharing: the wheels on the ground under the same body.
    // Leaves the sideways grip in side_.
    Vector3 Drive(float dt, int sharing);
    // Pushes the contact's sideways slip towards zero, the sum of these pushes in the step within the grip.
    void Grip();
    Vector3 RelativeVelocity() const;
    float SideSlip() const;
    void ApplyImpulse(const Vector3& impulse) const;
    int Substeps(float speed) const;

    float mass_ = 20.0f;
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    WheelSuspensionSpring spring_;
    WheelFrictionCurve forwardFriction_;
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float steerAngle_ = 0.0f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;

    float speedThreshold_ = 5.0f;
    int stepsBelow_ = 10;
    int stepsAbove_ = 10;

    float omega_ = 0.0f;        // rad/s
    float spinAngle_ = 0.0f;    // degrees
    float travel_ = 0.0f;       // m below the mount; suspension distance while in the air
    float compression_ = 0.0f;  // m, the last step's
    bool grounded_ = false;
    Contact contact_;
    // This step's sideways grip: the axis, the largest impulse the curve gives, the mass the slip meets and
    // the impulse so far.
    struct Side {
        Vector3 axis;
        float limit = 0.0f;
        float mass = 0.0f;
        float impulse = 0.0f;
    };
    Side side_;
    int hook_ = 0;
};

}  // namespace Engine

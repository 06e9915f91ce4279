#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

namespace detail {
struct BodyState;
}

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

// Per-axis locks, on the world axes.
enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr RigidbodyConstraints operator^(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) ^ static_cast<int32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int32_t>(a) & static_cast<int32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flags)) != 0;
}

// A body of the physics world: dynamic, or kinematic (moved by its node or MovePosition). Its shape is the
// compound of the enabled solid colliders on its object and on the children that have no nearer body.
// The body's pose is its node's pose; the centre of mass sits at CenterOfMass() in the node's frame.
// Disabling the component takes the body out of the world (its colliders become static ones).
class Rigidbody final : public Behaviour {
public:
    // Bodies wake before the colliders built with them.
    static constexpr int kExecutionOrder = -32000;

    Rigidbody();
    ~Rigidbody() override;

    float Mass() const;  // = 1
    void SetMass(float mass);
    // Linear and angular drag: each step v becomes v / (1 + drag * dt).
    float Drag() const;  // = 0
    void SetDrag(float drag);
    float AngularDrag() const;  // = 0.05
    void SetAngularDrag(float drag);
    bool UseGravity() const;  // = true
    void SetUseGravity(bool value);
    bool IsKinematic() const;  // = false
    void SetIsKinematic(bool value);

    RigidbodyConstraints Constraints() const;
    void SetConstraints(RigidbodyConstraints constraints);
    // The same state as the three rotation locks: true when all three are set; setting it sets or clears them.
    bool FreezeRotation() const;
    void SetFreezeRotation(bool value);

    RigidbodyInterpolation Interpolation() const;  // = None
    void SetInterpolation(RigidbodyInterpolation mode);

    // Mass-normalised kinetic energy below which the body may fall asleep; 0 keeps it awake for good.
    float SleepThreshold() const;  // = 0.005
    void SetSleepThreshold(float threshold);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // In the node's frame. Computed from the colliders' volumes until set; inertia stays as computed.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& localPoint);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    // Principal moments (kg m^2) and their frame relative to the node.
    Vector3 InertiaTensor() const;
    Quaternion InertiaTensorRotation() const;

    // The node's pose. Setting it teleports the body (and clears interpolation).
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    // Kinematic bodies move there in the next step, pushing dynamic bodies on the way; dynamic ones teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;  // world, radians per second
    void SetAngularVelocity(const Vector3& angularVelocity);
    // The world velocity of the body's material at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    // World torque; Impulse applies a world angular impulse (through the world inertia tensor).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace Engine

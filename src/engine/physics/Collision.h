#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One contact of a colliding pair, seen from the receiving side.
struct ContactPoint {
    Vector3 point;            // world, midway between the two surfaces
    Vector3 normal;           // world, pointing from the other collider towards this one
    float separation = 0.0f;  // negative while penetrating
    Vector3 impulse;          // applied to this side in the step: normal plus friction impulse
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two colliders, handed to OnCollisionEnter/Stay/Exit of the receiving side. Pointers are
// valid for the duration of the call.
class Collision {
public:
    Collision() = default;
    Collision(Collider* other, Collider* self, const Vector3& impulse, const Vector3& relativeVelocity,
              std::vector<ContactPoint> contacts);

    Collider* collider() const { return other_; }  // the other collider
    Collider* thisCollider() const { return self_; }
    Rigidbody* rigidbody() const;    // the other collider's body, or null
    GameObject* gameObject() const;  // the other body's object, else the other collider's object
    Transform* transform() const;
    // The total impulse the other side applied to this side in the step (normal and friction impulses of
    // every contact point summed); zero in an exit.
    Vector3 impulse() const { return impulse_; }
    // The other side's linear velocity minus this side's, both as they were before the step.
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    const ContactPoint& GetContact(int index) const;
    const std::vector<ContactPoint>& contacts() const { return contacts_; }

private:
    Collider* other_ = nullptr;
    Collider* self_ = nullptr;
    Vector3 impulse_;
    Vector3 relativeVelocity_;
    std::vector<ContactPoint> contacts_;
};

}  // namespace Engine

#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Rigidbody;

namespace detail {
struct ColliderShape;
struct ColliderState;
}  // namespace detail

// A shape in the physics world. It belongs to the nearest enabled Rigidbody on its object or above it, else it
// is static. Its layer is its object's layer. A collider that leaves the world (disabled, its object
// deactivated or destroyed, its isTrigger switched) ends its contacts at once: both sides get the exit then.
// Shapes take the node's scale when they are built (on entering the world or when a property changes).
// Events: collisions need a dynamic body on one side and go to the behaviours on the body's object (on the
// collider's own object when it has no body); trigger pairs, trigger-trigger included, need a body on one
// side and go to the collider's own object and to its body's object. Colliders of one body never pair.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool IsTrigger() const;
    void SetIsTrigger(bool value);
    // The body this collider is part of, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

protected:
    Collider();
    // Subclasses call this when a property of the shape changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    // The shape in the collider's frame (its node's pose plus Center()), sized by the node's absolute scale.
    virtual detail::ColliderShape BuildShape(const Vector3& scale) const = 0;
    virtual Vector3 ShapeCenter() const { return Vector3::Zero(); }

    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace Engine

/*
 * Carries the data of one contact to the receiving side and resolves the other side's body, object
 * and transform on demand from its collider. A default-constructed Collision has no other
 * collider, so those lookups answer null.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collision::Collision(Collider* other, Collider* self, const Vector3& impulse, const Vector3& relativeVelocity,
                     std::vector<ContactPoint> contacts)
    : other_(other), self_(self), impulse_(impulse), relativeVelocity_(relativeVelocity), contacts_(std::move(contacts)) {}

Rigidbody* Collision::rigidbody() const { return other_ ? other_->AttachedRigidbody() : nullptr; }

GameObject* Collision::gameObject() const {
    if (!other_) return nullptr;
    Rigidbody* rb = other_->AttachedRigidbody();
    return rb ? rb->gameObject() : other_->gameObject();
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    ENGINE_ASSERT(index >= 0 && index < contactCount(), "Collision::GetContact index out of range");
    // Static because a reference is returned: where the assert does not stop the program, a bad
    // index gets this blank contact, not a read outside the vector.
    static const ContactPoint none{};
    if (index < 0 || index >= contactCount()) return none;
    return contacts_[static_cast<size_t>(index)];
}

}  // namespace Engine

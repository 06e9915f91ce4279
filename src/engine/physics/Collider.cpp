/*
 * Keeps a collider's place in the physics world in step with its enabled state. A change to the
 * trigger flag or the shape takes it out and puts it back.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Assert.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    ENGINE_ASSERT(!state_->inWorld, "a Collider is freed while still in the physics world");
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

bool Collider::IsTrigger() const { return state_->isTrigger; }
void Collider::SetIsTrigger(bool value) {
    if (state_->isTrigger == value) return;
    if (!state_->inWorld) {
        state_->isTrigger = value;
        return;
    }
    auto& world = PhysicsWorld::Get();
    world.RemoveCollider(this);
    // The flag flips between removal and re-adding, so the old contacts end under the old value.
    state_->isTrigger = value;
    if (IsActiveAndEnabled()) world.AddCollider(this);
}

Rigidbody* Collider::AttachedRigidbody() const { return state_->body; }

void Collider::ShapeChanged() {
    if (!state_->inWorld) return;
    auto& world = PhysicsWorld::Get();
    world.RemoveCollider(this);
    // Removal delivers exits at once and a handler may disable this collider, hence the fresh
    // check.
    if (IsActiveAndEnabled()) world.AddCollider(this);
}

}  // namespace Engine

/*
 * Gives a node simulated motion by keeping its settings in a BodyState and passing them to a
 * Bullet body while that body is in the world. Enabling registers with the physics world and
 * disabling leaves it; in between, setters write the state first and then have the world apply
 * settings or rebuild. Out of the world, settings are just stored, poses go to the Transform,
 * velocities read zero and forces are dropped. Bullet tracks the centre of mass, so node poses are
 * converted through massFrame on the way in and out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {
using W = PhysicsWorld;
}

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

// OnDisable must have run before destruction, because the world holds raw pointers to its bodies.
Rigidbody::~Rigidbody() {
    ENGINE_ASSERT(!state_->inWorld, "a Rigidbody is freed while still in the physics world");
}

void Rigidbody::OnEnable() { W::Get().AddBody(this); }
void Rigidbody::OnDisable() { W::Get().RemoveBody(this); }

float Rigidbody::Mass() const { return state_->mass; }
// Callers reset the mass every step: the inertia scales with it, the shape and the world stay as they are.
void Rigidbody::SetMass(float mass) {
    // The floor turns zero and negative masses into a tiny positive one, so the ratio below never
    // divides by zero.
    mass = std::max(mass, 1e-7f);
    if (mass == state_->mass) return;
    // Needs the old mass, so it runs before the assignment: going from 2 to 6 multiplies the
    // inertia by 3.
    state_->inertia *= mass / state_->mass;
    state_->mass = mass;
    if (state_->inWorld) W::Get().ApplyBodySettings(this);
}

float Rigidbody::Drag() const { return state_->drag; }
// Just stored, negatives as 0; unlike the mass, nothing is applied to the Bullet body here.
void Rigidbody::SetDrag(float drag) { state_->drag = std::max(drag, 0.0f); }
float Rigidbody::AngularDrag() const { return state_->angularDrag; }
void Rigidbody::SetAngularDrag(float drag) { state_->angularDrag = std::max(drag, 0.0f); }

bool Rigidbody::UseGravity() const { return state_->useGravity; }
void Rigidbody::SetUseGravity(bool value) {
    state_->useGravity = value;
    if (state_->inWorld) W::Get().ApplyBodySettings(this);
}

bool Rigidbody::IsKinematic() const { return state_->kinematic; }
void Rigidbody::SetIsKinematic(bool value) {
    if (state_->kinematic == value) return;
    state_->kinematic = value;
    if (!state_->inWorld) return;
    // Motion is cleared on the way into kinematic, since SetVelocity ignores a kinematic body and
    // could not remove a leftover speed.
    if (value) {
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    W::Get().RebuildBody(this);
}

RigidbodyConstraints Rigidbody::Constraints() const { return state_->constraints; }
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Bits outside FreezeAll are discarded.
    state_->constraints = constraints & RigidbodyConstraints::FreezeAll;
    if (!state_->inWorld) return;
    W::Get().ApplyBodySettings(this);
    // A lock also stops what moves along it now.
    btRigidBody* body = state_->body.get();
    // The factors hold 0 on a locked axis, so this must follow ApplyBodySettings: velocity (3, 2,
    // 0) with factor (1, 0, 1) becomes (3, 0, 0).
    body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
}

// True when the whole FreezeRotation mask is set; a lock on part of it reads as false.
bool Rigidbody::FreezeRotation() const {
    return (state_->constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}
// Clears the whole rotation mask first, so passing false also removes single-axis rotation locks.
// Position locks are kept.
void Rigidbody::SetFreezeRotation(bool value) {
    auto c = state_->constraints & ~RigidbodyConstraints::FreezeRotation;
    SetConstraints(value ? c | RigidbodyConstraints::FreezeRotation : c);
}

RigidbodyInterpolation Rigidbody::Interpolation() const { return state_->interpolation; }
void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) { state_->interpolation = mode; }

float Rigidbody::SleepThreshold() const { return state_->sleepThreshold; }
// A threshold of 0, which negatives also become, makes Sleep() do nothing.
void Rigidbody::SetSleepThreshold(float threshold) {
    state_->sleepThreshold = std::max(threshold, 0.0f);
    if (state_->inWorld) W::Get().ApplyBodySettings(this);
}

bool Rigidbody::IsSleeping() const {
    return state_->inWorld && state_->body->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::WakeUp() {
    // The forced form also activates a kinematic body, which plain activate() skips.
    if (state_->inWorld) state_->body->activate(true);
}
void Rigidbody::Sleep() {
    if (!state_->inWorld || state_->kinematic || state_->sleepThreshold <= 0.0f) return;
    // Velocities are zeroed first so that the body does not resume its old motion when something
    // wakes it.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

Vector3 Rigidbody::CenterOfMass() const {
    return state_->customCenterOfMass ? state_->customCenter : state_->computedCenter;
}
// The point is in the node's frame and stays in force until ResetCenterOfMass. A body in the world
// is rebuilt because its pose is stored relative to this centre.
void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
    state_->customCenterOfMass = true;
    state_->customCenter = localPoint;
    if (state_->inWorld) W::Get().RebuildBody(this);
}
void Rigidbody::ResetCenterOfMass() {
    state_->customCenterOfMass = false;
    if (state_->inWorld) W::Get().RebuildBody(this);
}
Vector3 Rigidbody::WorldCenterOfMass() const {
    if (state_->inWorld) return W::FromBullet(state_->body->getWorldTransform().getOrigin());
    return transform()->TransformPoint(CenterOfMass());
}
// Principal moments, along the axes that InertiaTensorRotation gives relative to the node.
Vector3 Rigidbody::InertiaTensor() const { return W::FromBullet(state_->inertia); }
Quaternion Rigidbody::InertiaTensorRotation() const { return W::FromBullet(state_->massFrame.getRotation()); }

namespace {
// The body pose is node * massFrame, so the inverse recovers the node. Unrotated, with the centre
// at (0, 1, 0), a body at (0, 5, 0) means a node at (0, 4, 0). Needs an existing Bullet body, so
// callers test inWorld first.
btTransform NodePoseOf(const detail::BodyState& s) { return s.body->getWorldTransform() * s.massFrame.inverse(); }
}  // namespace

Vector3 Rigidbody::Position() const {
    if (!state_->inWorld) return transform()->Position();
    return W::FromBullet(NodePoseOf(*state_).getOrigin());
}
void Rigidbody::SetPosition(const Vector3& position) {
    if (!state_->inWorld) {
        transform()->SetPosition(position);
        return;
    }
    btTransform pose = NodePoseOf(*state_);
    pose.setOrigin(W::ToBullet(position));
    W::Get().Teleport(this, pose);
}
Quaternion Rigidbody::Rotation() const {
    if (!state_->inWorld) return transform()->Rotation();
    return W::FromBullet(NodePoseOf(*state_).getRotation()).Normalized();
}
void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (!state_->inWorld) {
        transform()->SetRotation(rotation);
        return;
    }
    btTransform pose = NodePoseOf(*state_);
    // Only the node's rotation is replaced; the turn is about the node's origin, so an offset
    // centre of mass swings around it.
    pose.setRotation(W::ToBullet(rotation.Normalized()));
    W::Get().Teleport(this, pose);
}

// A kinematic body in the world gets a target for the step to use; any other body is moved at
// once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!state_->inWorld || !state_->kinematic) {
        SetPosition(position);
        return;
    }
    // Seeding from the current pose keeps the rotation when only a position is given. With a
    // target already pending, its rotation from MoveRotation survives.
    if (!state_->hasMoveTarget) state_->moveTarget = NodePoseOf(*state_);
    state_->moveTarget.setOrigin(W::ToBullet(position));
    state_->hasMoveTarget = true;
    // Setting a target changes no Transform, so the change count alone would not call for a sync.
    W::Get().syncNeeded = true;
}
void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!state_->inWorld || !state_->kinematic) {
        SetRotation(rotation);
        return;
    }
    if (!state_->hasMoveTarget) state_->moveTarget = NodePoseOf(*state_);
    state_->moveTarget.setRotation(W::ToBullet(rotation.Normalized()));
    state_->hasMoveTarget = true;
    W::Get().syncNeeded = true;
}

Vector3 Rigidbody::Velocity() const {
    return state_->inWorld ? W::FromBullet(state_->body->getLinearVelocity()) : Vector3::Zero();
}
void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!state_->inWorld || state_->kinematic) return;
    // The factor removes the part along locked axes, keeping the rule SetConstraints sets up.
    state_->body->setLinearVelocity(W::ToBullet(velocity) * state_->body->getLinearFactor());
    // A sleeping body would otherwise keep the new velocity without moving.
    state_->body->activate();
}
Vector3 Rigidbody::AngularVelocity() const {
    return state_->inWorld ? W::FromBullet(state_->body->getAngularVelocity()) : Vector3::Zero();
}
void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (!state_->inWorld || state_->kinematic) return;
    state_->body->setAngularVelocity(W::ToBullet(angularVelocity) * state_->body->getAngularFactor());
    state_->body->activate();
}
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!state_->inWorld) return Vector3::Zero();
    btRigidBody* body = state_->body.get();
    // Linear velocity plus angular velocity crossed with the offset from the centre of mass, in
    // world axes. Spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
    return W::FromBullet(body->getVelocityInLocalPoint(W::ToBullet(worldPoint) - body->getWorldTransform().getOrigin()));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!state_->inWorld || state_->kinematic) return;
    btRigidBody* body = state_->body.get();
    btVector3 f = W::ToBullet(force);
    // Forces accumulate until the world steps, while impulses change the velocity immediately.
    // Multiplying by mass cancels Bullet's division by it: VelocityChange 3 on mass 4 is an
    // impulse of 12, giving a speed change of 3.
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        case ForceMode::Acceleration: body->applyCentralForce(f * state_->mass); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(f * state_->mass); break;
    }
    body->activate();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Uses the node's rotation at the time of the call; the force does not turn with the body
    // afterwards.
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!state_->inWorld || state_->kinematic) return;
    btRigidBody* body = state_->body.get();
    btVector3 f = W::ToBullet(force);
    // Bullet wants the lever arm from the centre of mass, in world axes, not the point itself.
    btVector3 rel = W::ToBullet(worldPoint) - body->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: body->applyForce(f, rel); break;
        // Only the mass is cancelled here; the resulting spin still depends on the inertia.
        case ForceMode::Acceleration: body->applyForce(f * state_->mass, rel); break;
        case ForceMode::Impulse: body->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body->applyImpulse(f * state_->mass, rel); break;
    }
    body->activate();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!state_->inWorld || state_->kinematic) return;
    btRigidBody* body = state_->body.get();
    btVector3 t = W::ToBullet(torque);
    // Acceleration and VelocityChange leave the inertia out: they act through the world inertia tensor itself.
    btMatrix3x3 inertiaWorld = body->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        // Bullet later multiplies by the inverse inertia, which leaves t as the angular
        // acceleration when no axis is locked.
        case ForceMode::Acceleration: body->applyTorque(inertiaWorld * t); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Added directly to the velocity, so the angular factor has to be applied by hand to
            // respect rotation locks.
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate();
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}

}  // namespace Engine

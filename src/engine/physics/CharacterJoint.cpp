/*
 * Keeps a Bullet six-degree-of-freedom constraint in step with a joint's settings and its two
 * bodies. Each setter stores its value and calls Changed, which rebuilds the constraint while the
 * joint is enabled. BuildJoint picks the bodies, derives a frame in each, sets the limits and
 * records the bodies' versions in the joint's state, so that a repeated call with nothing moved
 * does no work.
 */
#include "engine/physics/CharacterJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

CharacterJoint::CharacterJoint() : state_(std::make_unique<detail::JointState>()) {}
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnEnable() { PhysicsWorld::Get().AddJoint(this); }
void CharacterJoint::OnDisable() { PhysicsWorld::Get().RemoveJoint(this); }

void CharacterJoint::Changed() {
    if (!IsActiveAndEnabled()) return;
    auto& world = PhysicsWorld::Get();
    // Dropped first because BuildJoint compares only bodies and versions, and would keep the old
    // constraint after a change of settings.
    world.DropJoint(this);
    world.BuildJoint(this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed();
}
void CharacterJoint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    Changed();
}
void CharacterJoint::SetAxis(const Vector3& axis) {
    axis_ = axis;
    Changed();
}
void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    swingAxis_ = axis;
    Changed();
}
void CharacterJoint::SetLowTwistLimit(SoftJointLimit limit) {
    lowTwist_ = limit;
    Changed();
}
void CharacterJoint::SetHighTwistLimit(SoftJointLimit limit) {
    highTwist_ = limit;
    Changed();
}
void CharacterJoint::SetSwing1Limit(SoftJointLimit limit) {
    swing1_ = limit;
    Changed();
}
void CharacterJoint::SetSwing2Limit(SoftJointLimit limit) {
    swing2_ = limit;
    Changed();
}
void CharacterJoint::SetEnableCollision(bool value) {
    enableCollision_ = value;
    Changed();
}

void PhysicsWorld::Impl::DropJoint(CharacterJoint* j) {
    auto& s = *j->state_;
    if (!s.constraint) return;
    // The world holds a plain pointer, so the constraint must leave it before being freed.
    world->removeConstraint(s.constraint.get());
    s.constraint.reset();
    s.a = s.b = nullptr;
}

// Built once both bodies are in the world; again when either body's centre-of-mass frame moved.
void PhysicsWorld::Impl::BuildJoint(CharacterJoint* j) {
    auto& s = *j->state_;
    Rigidbody* a = nullptr;
    // Only a body already in the world can be tied; if several are, the last one is used.
    for (auto* rb : j->gameObject()->GetComponents<Rigidbody>())
        if (rb->state_->inWorld) a = rb;
    Rigidbody* b = j->connectedBody_.Get();
    if (b && !b->state_->inWorld) b = nullptr;
    bool wantsB = j->connectedBody_.IsSet();  // a destroyed connected body does not tie it to the world
    if (s.constraint && s.a == a && s.b == b && a && s.versionA == a->state_->version &&
        (!b || s.versionB == b->state_->version))
        return;
    DropJoint(j);
    // The old constraint is gone by now, so a joint waiting for a body, or connected to its own,
    // holds nothing.
    if (!a || (wantsB && !b) || a == b) return;

    Vector3 x = j->axis_.Normalized();
    if (x == Vector3::Zero()) x = Vector3::Right();
    // Removes the part of the swing axis along the twist axis: x (1, 0, 0) and swing (1, 1, 0)
    // leave (0, 1, 0).
    Vector3 y = j->swingAxis_ - x * Vector3::Dot(j->swingAxis_, x);
    y = y.Normalized();
    if (y == Vector3::Zero()) y = std::fabs(x.y) < 0.9f ? Vector3::Up() : Vector3::Forward();
    y = (y - x * Vector3::Dot(y, x)).Normalized();
    Vector3 z = Vector3::Cross(x, y);
    // The constructor takes rows, so x, y and z become the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform inNode(basis, ToBullet(j->anchor_));
    // Bullet places a body by its centre of mass, so the anchor frame is moved from the node's
    // frame into the mass frame.
    btTransform frameA = a->state_->massFrame.inverse() * inNode;
    btTransform worldFrame = a->state_->body->getWorldTransform() * frameA;
    btRigidBody& bodyB = b ? *b->state_->body : btTypedConstraint::getFixedBody();
    // Taken from where A's frame is now, so both frames coincide at build time and the bodies'
    // current pose becomes the zero of all angles. A rebuild therefore moves that zero.
    btTransform frameB = b ? b->state_->body->getWorldTransform().inverse() * worldFrame : worldFrame;

    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->state_->body, bodyB, frameA, frameB, RO_XYZ);
    // Equal limits lock the three linear axes, which holds the anchors together.
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // Limits given in the wrong order are swapped: low 70 and high -20 allow -20 to 70.
    float low = std::min(j->lowTwist_.limit, j->highTwist_.limit);
    float high = std::max(j->lowTwist_.limit, j->highTwist_.limit);
    float swing1 = std::clamp(std::fabs(j->swing1_.limit), 0.0f, 89.0f);  // the middle Euler axis stays within 90
    float swing2 = std::clamp(std::fabs(j->swing2_.limit), 0.0f, 180.0f);
    c->setAngularLowerLimit(btVector3(std::max(low, -180.0f), -swing1, -swing2) * Mathf::Deg2Rad);
    c->setAngularUpperLimit(btVector3(std::min(high, 180.0f), swing1, swing2) * Mathf::Deg2Rad);
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world->addConstraint(c.get(), !j->enableCollision_);
    s.constraint = std::move(c);
    s.a = a;
    s.b = b;
    s.versionA = a->state_->version;
    s.versionB = b ? b->state_->version : 0;
    // A sleeping body would not respond to the new constraint until something else woke it.
    a->state_->body->activate();
    if (b) b->state_->body->activate();
}

}  // namespace Engine

#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelSolver.h"

namespace Engine {

namespace {

using W = PhysicsWorld;

// The nearest hit that is not part of the own body, not a trigger and on a layer the wheel's layer meets.
struct ProbeCallback : btCollisionWorld::ClosestRayResultCallback {
    ProbeCallback(const btVector3& from, const btVector3& to, const Rigidbody* own, int layer)
        : ClosestRayResultCallback(from, to), own(own), layer(layer) {
        m_flags = W::RayTestFlags();
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        if (own && W::RigidbodyOf(object) == own) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (Collider* c = W::ColliderOf(result.m_collisionObject, child)) {
            if (c->IsTrigger() || !Physics::LayersCollide(layer, W::LayerOf(c))) return m_closestHitFraction;
        }
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const Rigidbody* own;
    int layer;
};

// The mass a force along direction at point meets on the body (its translation and rotation), 0 without one.
float EffectiveMass(const btRigidBody* body, const Vector3& point, const Vector3& direction) {
    if (!body || body->getInvMass() <= 0.0f) return 0.0f;
    btVector3 arm = W::ToBullet(point) - body->getCenterOfMassPosition();
    btVector3 turn = arm.cross(W::ToBullet(direction));
    float inverse = body->getInvMass() + turn.dot(body->getInvInertiaTensorWorld() * turn);
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

// The mass a force along direction at point meets when the body's roll about axis does not count.
float RollFreeMass(const btRigidBody* body, const Vector3& point, const Vector3& direction, const Vector3& axis) {
    if (!body || body->getInvMass() <= 0.0f) return 0.0f;
    btVector3 arm = W::ToBullet(point) - body->getCenterOfMassPosition();
    btVector3 turn = arm.cross(W::ToBullet(direction));
    btVector3 response = body->getInvInertiaTensorWorld() * turn;
    btVector3 roll = W::ToBullet(axis);
    float inverse = body->getInvMass() + turn.dot(response) - roll.dot(response) * roll.dot(turn);
    return inverse > 0.0f ? 1.0f / std::max(inverse, body->getInvMass()) : 0.0f;
}

}  // namespace

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    ENGINE_ASSERT(std::find(Registry().begin(), Registry().end(), this) == Registry().end(),
                  "a wheel collider is destroyed while it is still solved");
}

void WheelCollider::SetMass(float mass) { mass_ = std::max(mass, 0.0001f); }
void WheelCollider::SetRadius(float radius) { radius_ = std::max(radius, 0.0001f); }
void WheelCollider::SetSuspensionDistance(float distance) { suspensionDistance_ = std::max(distance, 0.0f); }
void WheelCollider::SetBrakeTorque(float torque) { brakeTorque_ = std::max(torque, 0.0f); }

void WheelCollider::SetSuspensionSpring(const WheelSuspensionSpring& spring) {
    spring_.spring = std::max(spring.spring, 0.0f);
    spring_.damper = std::max(spring.damper, 0.0f);
    spring_.targetPosition = Mathf::Clamp01(spring.targetPosition);
}

float WheelCollider::Rpm() const { return omega_ * 60.0f / (2.0f * Mathf::PI); }

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    if (stepsBelow < 1 || stepsAbove < 1) {
        Log::Error("WheelCollider::ConfigureVehicleSubsteps: sub-steps " + std::to_string(stepsBelow) + " and " +
                   std::to_string(stepsAbove) + " raised to at least 1");
    }
    auto apply = [&](WheelCollider* w) {
        w->speedThreshold_ = speedThreshold;
        w->stepsBelow_ = std::max(stepsBelow, 1);
        w->stepsAbove_ = std::max(stepsAbove, 1);
    };
    apply(this);
    if (auto* body = GetComponentInParent<Rigidbody>())
        for (auto* w : body->gameObject()->GetComponentsInChildren<WheelCollider>(true))
            if (w->GetComponentInParent<Rigidbody>(true) == body) apply(w);
}

int WheelCollider::Substeps(float speed) const { return speed < speedThreshold_ ? stepsBelow_ : stepsAbove_; }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    Quaternion mount = t->Rotation();
    position = t->Position() - (mount * Vector3::Up()) * travel_;
    rotation = mount * Quaternion::AngleAxis(steerAngle_, Vector3::Up()) * Quaternion::AngleAxis(spinAngle_, Vector3::Right());
}

// All enabled wheels, solved together by one step hook. The suspensions go first, one after the other, each
// impulse applied at once so the next wheel reads the velocity it left. The tyres' spin and forward grip then
// all read the same velocities and share the body's response among the wheels on the ground, so no wheel order
// biases them. Last the sideways grips take turns over a few rounds, each within what its curve gives, so
// together they stop a slide the curve can hold without throwing it back.
std::vector<WheelCollider*>& WheelCollider::Registry() {
    static std::vector<WheelCollider*> wheels;
    return wheels;
}

void WheelCollider::StepAll(float dt) {
    std::vector<WheelCollider*> wheels = Registry();
    for (auto* w : wheels) w->Suspend(dt);
    std::vector<Vector3> impulses;
    impulses.reserve(wheels.size());
    for (auto* w : wheels) {
        int sharing = 0;
        if (w->grounded_ && w->contact_.body)
            for (auto* other : wheels) sharing += other->grounded_ && other->contact_.body == w->contact_.body ? 1 : 0;
        impulses.push_back(w->Drive(dt, std::max(sharing, 1)));
    }
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]->grounded_) wheels[i]->ApplyImpulse(impulses[i]);
    constexpr int kGripRounds = 4;
    for (int round = 0; round < kGripRounds; ++round)
        for (auto* w : wheels)
            if (w->grounded_) w->Grip();
}

void WheelCollider::OnEnable() {
    travel_ = suspensionDistance_;
    auto& wheels = Registry();
    wheels.push_back(this);
    if (wheels.size() == 1) hook_ = W::AddStepHook(PhysicsStepStage::BeforeStep, &WheelCollider::StepAll);
    else hook_ = wheels.front()->hook_;
    for (auto* w : wheels) w->hook_ = hook_;
}

void WheelCollider::OnDisable() {
    auto& wheels = Registry();
    std::erase(wheels, this);
    if (wheels.empty()) W::RemoveStepHook(hook_);
    hook_ = 0;
    grounded_ = false;
    contact_ = {};
}

void WheelCollider::Suspend(float dt) {
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    btRigidBody* native = W::NativeBody(body);
    if (!native) body = nullptr;
    contact_ = {};
    contact_.body = body;

    const Transform* t = transform();
    Vector3 mount = t->Position();
    Vector3 up = t->Rotation() * Vector3::Up();
    float reach = suspensionDistance_ + radius_;

    btVector3 from = W::ToBullet(mount);
    btVector3 to = W::ToBullet(mount - up * reach);
    ProbeCallback probe(from, to, body, gameObject()->Layer());
    if (reach > 0.0f) W::World()->rayTest(from, to, probe);
    grounded_ = probe.hasHit();
    if (!grounded_) {
        travel_ = suspensionDistance_;
        compression_ = 0.0f;
        return;
    }
    float distance = probe.m_closestHitFraction * reach;
    contact_.point = W::FromBullet(probe.m_hitPointWorld);
    contact_.normal = W::FromBullet(probe.m_hitNormalWorld).Normalized();
    // A ray through the seam of two boxes reports an edge's slanted normal, which would read the forward speed
    // as a fast compression: a normal far off the suspension axis gives way to the axis.
    if (Vector3::Dot(contact_.normal, up) < 0.9f) contact_.normal = up;
    contact_.ground = W::RigidbodyOf(probe.m_collisionObject);
    if (contact_.ground == body) contact_.ground = nullptr;
    travel_ = Mathf::Clamp(distance - radius_, 0.0f, suspensionDistance_);
    compression_ = suspensionDistance_ - (distance - radius_);

    // The spring shortens with the approach to the ground, not with the motion along it, which a tilted axis
    // would also read.
    float compressionRate = -Vector3::Dot(RelativeVelocity(), contact_.normal) * Vector3::Dot(contact_.normal, up);
    // A damper stiffer than the mass it moves over one step would reverse the motion and grow.
    float damper = spring_.damper;
    if (float moved = EffectiveMass(native, contact_.point, up); moved > 0.0f) damper = std::min(damper, moved / dt);
    float load = spring_.spring * (compression_ - spring_.targetPosition * suspensionDistance_) + damper * compressionRate;
    contact_.load = std::max(load, 0.0f);
    ApplyImpulse(up * (contact_.load * dt));
}

Vector3 WheelCollider::Drive(float dt, int sharing) {
    detail::WheelSpin spin{0.5f * mass_ * radius_ * radius_, radius_, motorTorque_, brakeTorque_};
    int steps = Substeps(contact_.body ? contact_.body->Velocity().Magnitude() : 0.0f);
    Vector3 impulse;
    side_ = {};
    if (!grounded_) {
        detail::SolveWheel(omega_, spin, nullptr, forwardFriction_, sidewaysFriction_, dt, steps);
    } else {
        const Transform* t = transform();
        Quaternion mountRotation = t->Rotation();
        Vector3 up = mountRotation * Vector3::Up();
        Vector3 normal = contact_.normal;
        Vector3 heading = Quaternion::AngleAxis(steerAngle_, up) * (mountRotation * Vector3::Forward());
        Vector3 forward = Vector3::ProjectOnPlane(heading, normal);
        if (forward.SqrMagnitude() < 1e-8f) forward = heading;
        forward = forward.Normalized();
        Vector3 side = Vector3::Cross(normal, forward);

        btRigidBody* native = W::NativeBody(contact_.body);
        float gravity = Physics::Gravity().Magnitude();
        float carried = contact_.load / (gravity > 0.01f ? gravity : 9.81f);
        for (const Vector3& axis : {forward, side})
            if (float moved = EffectiveMass(native, contact_.point, axis); moved > 0.0f)
                carried = std::min(carried, moved / static_cast<float>(sharing));
        side_ = {side, 0.0f, RollFreeMass(native, contact_.point, side, forward), 0.0f};
        Vector3 relative = RelativeVelocity();
        detail::WheelGround ground{contact_.load, carried, Vector3::Dot(relative, forward), SideSlip()};
        detail::WheelForce tyre = detail::SolveWheel(omega_, spin, &ground, forwardFriction_, sidewaysFriction_, dt, steps);
        side_.limit = std::fabs(tyre.side) * dt;
        impulse = forward * (tyre.forward * dt);
    }
    spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * Mathf::Rad2Deg * dt, 360.0f);
    return impulse;
}

void WheelCollider::Grip() {
    if (!(side_.mass > 0.0f)) return;
    float total = Mathf::Clamp(side_.impulse - SideSlip() * side_.mass, -side_.limit, side_.limit);
    float push = total - side_.impulse;
    side_.impulse = total;
    ApplyImpulse(side_.axis * push);
}

// The contact's speed along the side axis, without the body's roll about the wheel's heading: the tyre rolls on
// its crown as the body rolls, which slides nothing.
float WheelCollider::SideSlip() const {
    Vector3 relative = RelativeVelocity();
    if (contact_.body) {
        Vector3 heading = Vector3::Cross(side_.axis, contact_.normal);
        Vector3 roll = heading * Vector3::Dot(contact_.body->AngularVelocity(), heading);
        relative = relative - Vector3::Cross(roll, contact_.point - contact_.body->WorldCenterOfMass());
    }
    return Vector3::Dot(relative, side_.axis);
}

Vector3 WheelCollider::RelativeVelocity() const {
    Vector3 v = contact_.body ? contact_.body->GetPointVelocity(contact_.point) : Vector3::Zero();
    if (contact_.ground) v = v - contact_.ground->GetPointVelocity(contact_.point);
    return v;
}

void WheelCollider::ApplyImpulse(const Vector3& impulse) const {
    if (contact_.body) contact_.body->AddForceAtPosition(impulse, contact_.point, ForceMode::Impulse);
    if (contact_.ground && !contact_.ground->IsKinematic())
        contact_.ground->AddForceAtPosition(-impulse, contact_.point, ForceMode::Impulse);
}

}  // namespace Engine

#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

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
        : ClosestRayResultCallback(from, to), own(own), layer(layer) {}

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
        hitCollider = W::ColliderOf(result.m_collisionObject, child);
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const Rigidbody* own;
    int layer;
    Collider* hitCollider = nullptr;
};

}  // namespace

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (hook_) W::RemoveStepHook(hook_);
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

void WheelCollider::OnEnable() {
    travel_ = suspensionDistance_;
    hook_ = W::AddStepHook(PhysicsStepStage::BeforeStep, [this](float dt) { Step(dt); });
}

void WheelCollider::OnDisable() {
    W::RemoveStepHook(hook_);
    hook_ = 0;
    grounded_ = false;
}

void WheelCollider::Step(float dt) {
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    btRigidBody* native = W::NativeBody(body);
    if (!native) body = nullptr;

    const Transform* t = transform();
    Vector3 mount = t->Position();
    Quaternion mountRotation = t->Rotation();
    Vector3 up = mountRotation * Vector3::Up();
    float reach = suspensionDistance_ + radius_;

    detail::WheelSpin spin{0.5f * mass_ * radius_ * radius_, radius_, motorTorque_, brakeTorque_};
    int steps = Substeps(body ? body->Velocity().Magnitude() : 0.0f);

    btVector3 from = W::ToBullet(mount);
    btVector3 to = W::ToBullet(mount - up * reach);
    ProbeCallback probe(from, to, body, gameObject()->Layer());
    if (reach > 0.0f) W::World()->rayTest(from, to, probe);

    if (!probe.hasHit()) {
        grounded_ = false;
        travel_ = suspensionDistance_;
        compression_ = 0.0f;
        detail::SolveWheel(omega_, spin, nullptr, forwardFriction_, sidewaysFriction_, dt, steps);
    } else {
        grounded_ = true;
        float distance = probe.m_closestHitFraction * reach;
        Vector3 point = W::FromBullet(probe.m_hitPointWorld);
        Vector3 normal = W::FromBullet(probe.m_hitNormalWorld).Normalized();
        Rigidbody* ground = W::RigidbodyOf(probe.m_collisionObject);
        travel_ = Mathf::Clamp(distance - radius_, 0.0f, suspensionDistance_);
        compression_ = suspensionDistance_ - (distance - radius_);

        Vector3 relative = body ? body->GetPointVelocity(point) : Vector3::Zero();
        if (ground) relative = relative - ground->GetPointVelocity(point);
        float compressionRate = -Vector3::Dot(relative, up);
        float load = spring_.spring * (compression_ - spring_.targetPosition * suspensionDistance_) +
                     spring_.damper * compressionRate;
        load = std::max(load, 0.0f);

        Vector3 heading = Quaternion::AngleAxis(steerAngle_, up) * (mountRotation * Vector3::Forward());
        Vector3 forward = Vector3::ProjectOnPlane(heading, normal);
        if (forward.SqrMagnitude() < 1e-8f) forward = Vector3::ProjectOnPlane(mountRotation * Vector3::Up(), normal);
        forward = forward.Normalized();
        Vector3 side = Vector3::Cross(normal, forward);

        float gravity = Physics::Gravity().Magnitude();
        detail::WheelGround contact{load, load / (gravity > 0.01f ? gravity : 9.81f), Vector3::Dot(relative, forward),
                                    Vector3::Dot(relative, side)};
        detail::WheelForce tyre =
            detail::SolveWheel(omega_, spin, &contact, forwardFriction_, sidewaysFriction_, dt, steps);

        Vector3 force = up * load + forward * tyre.forward + side * tyre.side;
        if (body) body->AddForceAtPosition(force, point);
        if (ground && ground != body && !ground->IsKinematic()) ground->AddForceAtPosition(-force, point);
    }
    spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * Mathf::Rad2Deg * dt, 360.0f);
}

}  // namespace Engine

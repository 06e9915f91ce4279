#pragma once
// Engine-internal: the Bullet world behind Engine::Physics, for the engine's own physics modules (queries,
// wheel colliders). Game code uses Physics, Rigidbody and the colliders.
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btQuaternion;
class btRigidBody;
class btTransform;
class btVector3;

namespace Engine {

class CharacterJoint;
class Collider;
class Rigidbody;

// Where a step hook runs inside Physics::Simulate: before the world step (after the nodes' poses went into the
// world, so queries see them; forces added here act in this step), or after it (before the poses are written
// back and the contact events are dispatched).
enum class PhysicsStepStage { BeforeStep, AfterStep };

class PhysicsWorld {
public:
    // Built on first use and again after an engine reset.
    static btDiscreteDynamicsWorld* World();

    // The collider of a world object: for a body, of its compound child childIndex (a ray or sweep hit's
    // LocalShapeInfo::m_triangleIndex, a contact point's m_index0/1). Null for objects that are not ours or a
    // child index out of range.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex = -1);
    // The body a world object belongs to (its own body, or the body a trigger follows), or null.
    static Rigidbody* RigidbodyOf(const btCollisionObject* object);
    // The Bullet body while the Rigidbody is in the world, else null.
    static btRigidBody* NativeBody(const Rigidbody* body);
    // The world object carrying the collider (its body's, or its own), null while it is out of the world.
    static btCollisionObject* NativeObject(const Collider* collider);
    // The collider's layer (its object's layer).
    static int LayerOf(const Collider* collider);
    // The layer matrix and the pair rules (no pair within one body, no static-static pair, solid pairs need a
    // dynamic body, trigger pairs need a body on either side); what the broadphase filter applies.
    static bool ShouldCollide(const Collider* a, const Collider* b);
    static bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b);
    // The layers of a world object's colliders as bits (all of them for an object that is not ours).
    static uint32_t LayersOf(const btCollisionObject* object);

    // Runs fn(dt) in every world step at the given stage, in the order added; dropped on an engine reset.
    static int AddStepHook(PhysicsStepStage stage, std::function<void(float)> fn);
    static void RemoveStepHook(int id);

    // The flags every ray test sets: the GJK convex cast. Bullet's default one misses or misplaces hits on boxes of
    // tens of metres; this one holds to a few hundred metres (wider ground is a mesh).
    static unsigned int RayTestFlags();

    static btVector3 ToBullet(const Vector3& v);
    static btQuaternion ToBullet(const Quaternion& q);
    static Vector3 FromBullet(const btVector3& v);
    static Quaternion FromBullet(const btQuaternion& q);

    // The world's state, defined in PhysicsWorldImpl.h for engine/physics itself.
    struct Impl;
    static Impl& Get();
};

}  // namespace Engine

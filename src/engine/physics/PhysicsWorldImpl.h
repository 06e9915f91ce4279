#pragma once
// Internal to engine/physics: the world's state and the per-component records.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/LazyFrameHook.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

class CharacterJoint;
class Collider;

namespace detail {

struct ColliderShape {
    std::shared_ptr<void> keep;  // data the shape points into (a triangle mesh); outlives the shape
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0.0f;
    bool concave = false;
};

// Bullet rounds convex shapes out by a collision margin; these keep a shape at its stated size. A box's
// margin stays within a tenth of its smallest half extent; a hull is shrunk by the margin that rounds it out.
void FitBoxMargin(btBoxShape& box, const btVector3& halfExtents);
std::unique_ptr<btConvexHullShape> FittedHull(const std::vector<btVector3>& points);

// Tag in btCollisionObject::getUserIndex() of our world objects.
enum ObjectKind : int { kNotOurs = 0, kBodyObject = 1, kColliderObject = 2 };

struct ColliderState {
    ColliderShape built;
    std::unique_ptr<btCollisionObject> object;  // static and trigger colliders have their own
    Rigidbody* body = nullptr;                   // the body it is part of (or a trigger follows)
    bool isTrigger = false;
    bool inWorld = false;
    uint32_t layers = 0;  // of its own object, as last seen
};

struct BodyState {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> colliders;  // solid and trigger colliders attached to it
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float sleepThreshold = 0.005f;
    bool useGravity = true;
    bool kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    bool customCenterOfMass = false;
    Vector3 customCenter;
    Vector3 computedCenter;  // from the colliders at the last rebuild
    btTransform massFrame = btTransform::getIdentity();  // the centre-of-mass frame in the node's frame
    btVector3 inertia{1, 1, 1};
    bool inWorld = false;
    int depth = 0;
    unsigned version = 0;  // bumped when massFrame changes (joints rebuild)
    uint32_t layers = 0;   // of its solid colliders, as last seen
    // The node pose as last written (read back), to tell our writes from other moves.
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    bool written = false;
    btTransform previous = btTransform::getIdentity();  // body poses of the last two steps (interpolation)
    btTransform current = btTransform::getIdentity();
    bool hasMoveTarget = false;
    btTransform moveTarget = btTransform::getIdentity();  // node pose
    btVector3 velocityBeforeStep{0, 0, 0};
};

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    unsigned versionA = 0;
    unsigned versionB = 0;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Settings.
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> collides{};  // collides[a] bit b: layers a and b make contacts
    bool queriesHitTriggers = true;

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<Rigidbody*> bodies;         // in hierarchy depth order, parents first
    // A collider with its own world object, and the node pose that object was last placed from.
    struct OwnObject {
        Collider* collider = nullptr;
        Transform* node = nullptr;
        Vector3 position;
        Quaternion rotation;
        uint32_t changeCount = 0;  // the node's when placed
        bool placed = false;
        bool onBody = false;  // a trigger that follows its body
    };
    std::vector<OwnObject> ownObjects;
    std::vector<CharacterJoint*> joints;
    std::vector<Ref<Collider>> rehome;      // colliders whose body left; placed again at the next sync
    bool refreshPairs = false;              // the layer matrix changed
    uint64_t seenLayerChanges = 0;          // GameObject::LayerChanges() at the last sync
    // Transform::AnyChangeCount() after the last sync, and whether a body's state asks for one regardless.
    uint64_t syncedTransformChanges = 0;
    bool syncNeeded = true;
    bool stepping = false;
    Rigidbody* claiming = nullptr;          // the body AddBody gathers colliders for; rebuilt once after
    unsigned rebuilds = 0;                  // body rebuilds so far

    struct Hook {
        int id;
        PhysicsStepStage stage;
        std::function<void(float)> fn;
    };
    std::vector<Hook> hooks;

    // Touching pairs after the last step, keyed by the colliders' instance ids (lower first).
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    using Key = std::pair<int32_t, int32_t>;
    std::map<Key, Pair> touching;
    static uint64_t PackedKey(const Key& k) {
        return uint64_t(uint32_t(k.first)) << 32 | uint32_t(k.second);
    }
    // The contact pass's working lists, kept from step to step for their storage.
    struct Touch {
        Key key;
        Collider* a = nullptr;  // the lower instance id
        Collider* b = nullptr;
        bool trigger = false;
        btVector3 impulseOnA{0, 0, 0};
        std::vector<ContactPoint> points;  // as seen from a
    };
    struct ContactEvent {
        int kind;  // 0 enter, 1 stay, 2 exit
        Key key;
        Ref<Collider> a, b;
        bool trigger;
        Vector3 impulseOnA;
        Vector3 relativeVelocity;  // b minus a
        const Touch* touch;        // null for an exit
    };
    struct {
        std::vector<Touch> touches;
        std::unordered_map<uint64_t, size_t> index;  // packed key -> touches
        std::vector<size_t> order;                   // touches by key
        std::vector<ContactEvent> events;
    } contactScratch;

    // Colliders.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    Rigidbody* FindBody(const Collider* c) const;
    void PlaceOwnObject(OwnObject& o);
    // Bodies.
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void RebuildBody(Rigidbody* rb);
    void ApplyBodySettings(Rigidbody* rb);
    void Teleport(Rigidbody* rb, const btTransform& nodePose);
    void WriteNode(Rigidbody* rb, const btTransform& bodyPose);
    // Joints.
    void AddJoint(CharacterJoint* j);
    void RemoveJoint(CharacterJoint* j);
    void BuildJoint(CharacterJoint* j);
    void DropJoint(CharacterJoint* j);
    void DropJointsOf(Rigidbody* rb);

    void Sync();
    void Step(float dt);
    void WriteInterpolated();
    void CollectAndDispatchContacts();
    static btVector3 VelocityBeforeStep(const Collider* c);
    void SetGravity(const btVector3& g);
    void EndPairsOf(const Collider* c);

    bool LayersCollide(uint32_t layersA, uint32_t layersB) const;
};

// Node pose of a transform (position and rotation, no scale).
btTransform NodePose(const Transform* t);

}  // namespace Engine

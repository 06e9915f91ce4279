/*
 * Keeps one Bullet dynamics world in step with the engine's nodes and turns its contacts into
 * enter, stay and exit events for behaviours. A solid collider below an in-world rigidbody becomes
 * a child of that body's compound shape, while triggers and bodiless colliders get a collision
 * object of their own. A step pulls moved nodes into Bullet, applies drag, runs hooks around the
 * simulation, writes body poses back to nodes and only then sends contact events. Each body's
 * native transform sits at its centre of mass, so massFrame converts between it and the node pose
 * throughout. Event hooks may add, remove or destroy objects, which is why loops that can reach
 * them run over copies or Refs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

PhysicsWorld::Impl* g_impl = nullptr;  // never freed at exit: components may outlive static destruction

void StepHook() { PhysicsWorld::Get().Step(Time::FixedDeltaTime()); }
void FrameHook() { PhysicsWorld::Get().WriteInterpolated(); }

LazyFrameHook g_stepHook(FramePhase::PhysicsStep, 0, &StepHook);
LazyFrameHook g_frameHook(FramePhase::PreUpdate, -1000, &FrameHook);

// Reads the back pointer that AddCollider stores in the shape; a shape without one gives null.
Collider* ShapeCollider(const btCollisionShape* shape) {
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

const btCompoundShape* CompoundOf(const btCollisionObject* o) {
    const btCollisionShape* shape = o->getCollisionShape();
    return shape && shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
}

// Layers of the solid colliders a world object carries, as bits.
uint32_t ObjectLayers(const btCollisionObject* o) {
    if (o->getUserIndex() == detail::kColliderObject) {
        return 1u << (PhysicsWorld::LayerOf(static_cast<Collider*>(o->getUserPointer())) & 31);
    }
    // A body without solid children ends up with 0 here, and LayersCollide answers false for 0
    // against anything.
    uint32_t bits = 0;
    if (auto* compound = CompoundOf(o))
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (auto* c = ShapeCollider(compound->getChildShape(i))) bits |= 1u << (PhysicsWorld::LayerOf(c) & 31);
    return bits;
}

// The broadphase compares the combined layers of whole bodies, so a compound needs this finer test
// per child. If a body has children on layers 3 and 5 and only 5 collides with the other side, the
// pair gets through the broadphase, and the child on layer 3 is refused here.
bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    Collider* ca = ShapeCollider(a);
    Collider* cb = ShapeCollider(b);
    if (!ca || !cb || !g_impl) return true;
    return g_impl->LayersCollide(1u << PhysicsWorld::LayerOf(ca), 1u << PhysicsWorld::LayerOf(cb));
}

struct OverlapFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Objects marked kNotOurs carry no collider or rigidbody to ask, so Bullet's usual group
        // and mask test decides their pairs, and it must hold in both directions.
        if (a->getUserIndex() == detail::kNotOurs || b->getUserIndex() == detail::kNotOurs)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        return PhysicsWorld::ObjectsMayCollide(a, b);
    }
};

// Applies the pair rules every step too, so layer changes take effect on pairs already in the broadphase.
struct Dispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Bullet's own test comes first and drops, among others, pairs in which both sides are
        // asleep.
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        if (a->getUserIndex() == detail::kNotOurs || b->getUserIndex() == detail::kNotOurs) return true;
        return PhysicsWorld::ObjectsMayCollide(a, b);
    }
};

// The behaviours on an object, as Refs: a hook may destroy the ones after it.
std::vector<Ref<Behaviour>> Receivers(GameObject* go) {
    std::vector<Ref<Behaviour>> out;
    if (!go) return out;
    for (auto& c : go->Components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
    return out;
}

// The object a collider's collision events go to: its body's, else its own.
GameObject* CollisionTarget(Collider* c) {
    Rigidbody* rb = c->AttachedRigidbody();
    return rb ? rb->gameObject() : c->gameObject();
}

// The collision is made only for a side that has receivers.
template <class Make, class Alive>
void SendCollision(int kind, Collider* self, const Make& make, const Alive& alive) {
    auto receivers = Receivers(CollisionTarget(self));
    if (receivers.empty()) return;
    // Built once per side and shared by its receivers, so the contact points are not copied again
    // for each behaviour.
    const Collision collision = make();
    for (auto& r : receivers) {
        Behaviour* b = r.Get();
        if (!alive()) return;
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (kind == 0) Guarded(b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
        if (kind == 1) Guarded(b, "OnCollisionStay", [&] { b->OnCollisionStay(collision); });
        if (kind == 2) Guarded(b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
    }
}

// Trigger events go to the collider's own object and to its body's object.
template <class Alive>
void SendTrigger(bool enter, Collider* self, Collider* other, const Alive& alive) {
    GameObject* own = self->gameObject();
    Rigidbody* rb = self->AttachedRigidbody();
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    auto receivers = Receivers(own);
    // When the collider sits on the body's own object, both lists would be the same and each
    // behaviour would get the event twice.
    if (bodyObject && bodyObject != own) {
        auto more = Receivers(bodyObject);
        receivers.insert(receivers.end(), more.begin(), more.end());
    }
    for (auto& r : receivers) {
        Behaviour* b = r.Get();
        if (!alive()) return;
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (enter)
            Guarded(b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
        else
            Guarded(b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
    }
}

// One event to a's side, then to b's side, checked before every receiver: a hook that ends the pair (switches
// a collider off, destroys an object) silences the rest. `touching` tells whether the pair still touches.
// makeOnA and makeOnB make the collision each side receives.
template <class Touching, class MakeA, class MakeB>
void SendToBoth(int kind, bool trigger, Collider* a, Collider* b, const Touching& touching, const MakeA& makeOnA,
                const MakeB& makeOnB) {
    // A Ref stops testing true once its collider is destroyed, so alive() also covers destruction
    // by an earlier hook.
    Ref<Collider> ra(a), rb(b);
    auto alive = [&] { return ra && rb && touching(); };
    // On the trigger path any kind other than 0 goes out as an exit, so a trigger stay must be
    // filtered out before this call; CollectAndDispatchContacts does that.
    if (trigger) {
        SendTrigger(kind == 0, a, b, alive);
        SendTrigger(kind == 0, b, a, alive);
        return;
    }
    SendCollision(kind, a, makeOnA, alive);
    SendCollision(kind, b, makeOnB, alive);
}

// Callers have already taken the pair out of `touching` or changed its trigger flag, so the
// touching test is replaced by one that always holds and only destruction of a collider silences
// the exit. Exit collisions carry zero impulse, zero velocity and no points.
void SendExit(Collider* a, Collider* b, bool trigger) {
    auto always = [] { return true; };
    SendToBoth(
        2, trigger, a, b, always, [&] { return Collision(b, a, Vector3::Zero(), Vector3::Zero(), {}); },
        [&] { return Collision(a, b, Vector3::Zero(), Vector3::Zero(), {}); });
}

}  // namespace

// Holds rotation and position only. Scale is built into the shapes by AddCollider and into their
// centres by TransformPoint.
btTransform NodePose(const Transform* t) {
    return btTransform(PhysicsWorld::ToBullet(t->Rotation()), PhysicsWorld::ToBullet(t->Position()));
}

// ---- conversions -------------------------------------------------------------------------------------------

btVector3 PhysicsWorld::ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion PhysicsWorld::ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 PhysicsWorld::FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion PhysicsWorld::FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// ---- the world ---------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    // Bit b of row a says whether layers a and b collide; with all bits set, every layer starts
    // out colliding with every other.
    for (auto& row : collides) row = ~0u;
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    // A convex shape meeting a face flat gets its whole contact patch in one step, not one point per step
    // (one point tips a box landing flat on a triangle mesh).
    configuration->setConvexConvexMultipointIterations(3, 3);
    configuration->setPlaneConvexMultipointIterations(3, 3);
    dispatcher = std::make_unique<Dispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    // The pair cache keeps a plain pointer to the filter, so the world has to own it for as long
    // as the broadphase is in use.
    filter = std::make_unique<OverlapFilter>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->setGravity(gravity);
    // Only moving objects get their bounds refreshed each step; a placed or teleported object refreshes its own.
    world->setForceUpdateAllAabbs(false);
    // These callbacks are Bullet globals, not settings of one world, so they apply to any compound
    // pair in the process.
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
}

PhysicsWorld::Impl::~Impl() {
    ENGINE_ASSERT(bodies.empty() && ownObjects.empty(), "the physics world is dropped with objects still in it");
    // Constraints refer to the bodies they join and so leave first. Both loops count down because
    // a removal changes which entries sit at the end of the array.
    for (int i = world->getNumConstraints() - 1; i >= 0; --i) world->removeConstraint(world->getConstraint(i));
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
}

PhysicsWorld::Impl& PhysicsWorld::Get() {
    // A true result from Ensure() on the step hook discards the present world and starts an empty
    // one, so a reference kept from an earlier Get() may not outlive it.
    bool fresh = g_stepHook.Ensure();
    g_frameHook.Ensure();
    if (fresh || !g_impl) {
        delete g_impl;
        g_impl = new Impl();
    }
    return *g_impl;
}

btDiscreteDynamicsWorld* PhysicsWorld::World() { return Get().world.get(); }

// childIndex matters only for a body, where it picks the compound's child. An index out of range,
// such as -1, gives null instead of reading past the children.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == detail::kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != detail::kBodyObject) return nullptr;
    auto* compound = CompoundOf(object);
    if (!compound || childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return ShapeCollider(compound->getChildShape(childIndex));
}

Rigidbody* PhysicsWorld::RigidbodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    if (object->getUserIndex() == detail::kBodyObject) return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == detail::kColliderObject)
        return static_cast<Collider*>(object->getUserPointer())->AttachedRigidbody();
    return nullptr;
}

// Null while the body is out of the world, even though its state still holds the btRigidBody for a
// later return.
btRigidBody* PhysicsWorld::NativeBody(const Rigidbody* body) {
    return body && body->state_->inWorld ? body->state_->body.get() : nullptr;
}

// The collider's own object is tried first because a trigger on a body has both an object and a
// body; a solid collider there is represented by the body alone.
btCollisionObject* PhysicsWorld::NativeObject(const Collider* c) {
    if (!c || !c->state_->inWorld) return nullptr;
    if (c->state_->object) return c->state_->object.get();
    if (c->state_->body) return NativeBody(c->state_->body);
    return nullptr;
}

// A layer outside 0 to 31 counts as layer 0, which keeps the shifts by this value defined.
int PhysicsWorld::LayerOf(const Collider* c) {
    int layer = c->gameObject() ? c->gameObject()->Layer() : 0;
    return layer >= 0 && layer < 32 ? layer : 0;
}

// True when the row of some layer in A has a bit in common with B. With A = 0b100100 rows 2 and 5
// are read; if row 5 has bit 3 set and B = 0b1000, the answer is true. Only A's rows are read, so
// the matrix must be symmetric for the argument order not to matter.
bool PhysicsWorld::Impl::LayersCollide(uint32_t layersA, uint32_t layersB) const {
    for (int la = 0; la < 32; ++la)
        if ((layersA >> la & 1u) && (collides[la] & layersB)) return true;
    return false;
}

namespace {
// The pair rule apart from layers: never within one body; a trigger pair needs a body on one side; a solid
// pair needs a dynamic body on one side.
bool BodiesMayCollide(const Rigidbody* ra, const Rigidbody* rb, bool trigger) {
    // Two colliders without bodies both pass null; the first test keeps them from counting as one
    // body, and the rules below refuse them.
    if (ra && ra == rb) return false;
    if (trigger) return ra || rb;
    return (ra && !ra->IsKinematic()) || (rb && !rb->IsKinematic());
}

// RebuildBody leaves triggers out of the compound, so only an object made for a single collider
// can be a trigger.
bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == detail::kColliderObject && static_cast<Collider*>(o->getUserPointer())->IsTrigger();
}
}  // namespace

// The same rule as ObjectsMayCollide, but for two single colliders, so it uses each one's exact
// layer and not the layers of a whole body.
bool PhysicsWorld::ShouldCollide(const Collider* a, const Collider* b) {
    if (!a || !b || a == b) return false;
    if (!BodiesMayCollide(a->AttachedRigidbody(), b->AttachedRigidbody(), a->IsTrigger() || b->IsTrigger()))
        return false;
    return Physics::LayersCollide(LayerOf(a), LayerOf(b));
}

// An object that is neither a body nor a collider of ours reports all layers, so a test against
// its bits does not leave it out.
uint32_t PhysicsWorld::LayersOf(const btCollisionObject* object) {
    const int kind = object->getUserIndex();
    if (kind != detail::kBodyObject && kind != detail::kColliderObject) return ~0u;
    return ObjectLayers(object);
}

bool PhysicsWorld::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) {
    if (!BodiesMayCollide(RigidbodyOf(a), RigidbodyOf(b), IsTriggerObject(a) || IsTriggerObject(b))) return false;
    return !g_impl || g_impl->LayersCollide(ObjectLayers(a), ObjectLayers(b));
}

int PhysicsWorld::AddStepHook(PhysicsStepStage stage, std::function<void(float)> fn) {
    static int nextId = 1;  // across worlds: an id of an earlier world matches no later hook
    auto& w = Get();
    int id = nextId++;
    w.hooks.push_back({id, stage, std::move(fn)});
    return id;
}

// Looks at g_impl and not Get(), so taking a hook away never brings a new world into being. An
// unknown id removes nothing.
void PhysicsWorld::RemoveStepHook(int id) {
    if (!g_impl) return;
    std::erase_if(g_impl->hooks, [id](const Impl::Hook& h) { return h.id == id; });
}

// ---- colliders ---------------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::Impl::FindBody(const Collider* c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. Bodies out of the
    // world are passed over, which lets a collider join one further up while its nearest is
    // disabled.
    for (GameObject* go = c->gameObject(); go; go = go->Parent())
        for (auto* rb : go->GetComponents<Rigidbody>())
            if (rb->state_->inWorld) return rb;
    return nullptr;
}

// Builds the shape, finds the nearest body and then takes one of two ways: a solid collider with a
// body joins the compound through RebuildBody, and anything else gets a collision object of its
// own. Adding a collider that is already in the world only requests a sync.
void PhysicsWorld::Impl::AddCollider(Collider* c) {
    syncNeeded = true;
    auto& s = *c->state_;
    if (s.inWorld) return;
    // The collider is being added now, so a rehoming that RemoveBody queued for it is no longer
    // needed.
    std::erase_if(rehome, [c](const Ref<Collider>& r) { return r.Raw() == c; });
    Vector3 scale = c->transform()->LossyScale();
    // A mirrored axis keeps its size: a scale of -2 builds the same shape as 2.
    s.built = c->BuildShape(Vector3(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)));
    // Set before the shape test, so a collider without a shape still counts as added and
    // RemoveCollider undoes it in the usual way.
    s.inWorld = true;
    if (!s.built.shape) return;
    s.built.shape->setUserPointer(c);
    Rigidbody* rb = FindBody(c);
    s.body = rb;
    if (rb) rb->state_->colliders.push_back(c);
    if (rb && !s.isTrigger) {
        if (s.built.concave && !rb->IsKinematic())
            Log::Error("A triangle-mesh MeshCollider on a dynamic Rigidbody takes no part; make it convex", c);
        // While AddBody claims a group of colliders, `claiming` holds that body and the rebuild
        // waits, so the group costs one rebuild at the end and not one per collider.
        if (rb != claiming) RebuildBody(rb);
        return;
    }
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.built.shape.get());
    s.object->setUserIndex(detail::kColliderObject);
    s.object->setUserPointer(c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Only triggers get this far with a body, since solid ones returned above, so the flags can be
    // replaced outright.
    if (rb) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    // Static objects count as asleep, so Bullet skips their pairs with sleeping bodies; a body's trigger
    // follows it and stays awake.
    s.object->setActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    ownObjects.push_back({c, c->transform(), {}, {}, 0, false, rb != nullptr});
    // Placed before it joins the world, so the broadphase takes its first bounds from the right
    // pose.
    PlaceOwnObject(ownObjects.back());
    // Remembered so that Sync can tell which objects had their layers changed.
    s.layers = ObjectLayers(s.object.get());
    // For pairs among our own objects OverlapFilter ignores this group and mask; it reads them
    // against objects marked kNotOurs.
    world->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// An own object sits at its node's pose plus the shape's centre (scaled).
void PhysicsWorld::Impl::PlaceOwnObject(OwnObject& o) {
    Transform* t = o.node;
    if (o.placed && t->ChangeCount() == o.changeCount) return;
    Vector3 p = t->Position();
    Quaternion q = t->Rotation();
    o.changeCount = t->ChangeCount();  // read after the pose: reading it leaves the node clean
    // The change count also moves when a node is written with the pose it already had; this avoids
    // a bounds update for that.
    if (o.placed && p == o.position && q == o.rotation) return;
    o.position = p;
    o.rotation = q;
    o.placed = true;
    Collider* c = o.collider;
    auto& s = *c->state_;
    Vector3 center = t->TransformPoint(c->ShapeCenter());
    btTransform pose(ToBullet(q), ToBullet(center));
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    // There is no handle during the first placement. Later moves must refresh the bounds here,
    // because the world leaves objects that are not active out of its own update.
    if (s.object->getBroadphaseHandle()) world->updateSingleAabb(s.object.get());
}

void PhysicsWorld::Impl::EndPairsOf(const Collider* c) {
    int32_t id = c->GetInstanceID();
    // Ended pairs are gathered first and sent afterwards: an exit hook may change `touching`,
    // which would invalidate the iterator.
    std::vector<Pair> ended;
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->first.first == id || it->first.second == id) {
            ended.push_back(it->second);
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : ended)
        if (p.a && p.b) SendExit(p.a.Get(), p.b.Get(), p.trigger);
}

void PhysicsWorld::Impl::RemoveCollider(Collider* c) {
    syncNeeded = true;
    auto& s = *c->state_;
    std::erase_if(rehome, [c](const Ref<Collider>& r) { return r.Raw() == c; });
    if (!s.inWorld) return;
    // Cleared before anything else, so a nested removal from an exit hook returns early.
    s.inWorld = false;
    Rigidbody* rb = s.body;
    s.body = nullptr;
    if (s.object) {
        world->removeCollisionObject(s.object.get());
        s.object.reset();
        // Sync reaches through each entry to the collider's object, so the entry has to go
        // together with the object.
        std::erase_if(ownObjects, [c](const OwnObject& o) { return o.collider == c; });
    }
    if (rb) {
        std::erase(rb->state_->colliders, c);
        // Before the shape goes: the compound points at it. A body out of the world is rebuilt when it returns.
        if (!c->IsTrigger() && rb->state_->inWorld) RebuildBody(rb);
    }
    s.built.shape.reset();
    s.built = {};
    // The collider still reads as attached while its exits are delivered.
    s.body = rb;
    EndPairsOf(c);
    s.body = nullptr;
}

// ---- bodies ------------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::AddBody(Rigidbody* rb) {
    // Puts the body in the world empty, then moves over every collider whose nearest body it now
    // is, and finishes with one rebuild if a solid one joined.
    auto& s = *rb->state_;
    if (s.inWorld) return;
    // Depth counts the ancestors: 0 for a root object, 1 for its child.
    s.depth = 0;
    for (GameObject* go = rb->gameObject()->Parent(); go; go = go->Parent()) ++s.depth;
    s.inWorld = true;
    s.written = false;
    s.hasMoveTarget = false;
    syncNeeded = true;
    if (s.body) s.body->setWorldTransform(NodePose(rb->transform()) * s.massFrame);  // back where its node is
    // Keeps `bodies` ordered from parents to children. Step writes nodes in this order, and a
    // parent written after its child would drag the child off its pose. With depths 0, 1, 1, 2, a
    // new body of depth 1 goes in at index 3, after its equals.
    auto at = std::upper_bound(bodies.begin(), bodies.end(), s.depth,
                               [](int d, Rigidbody* other) { return d < other->state_->depth; });
    bodies.insert(at, rb);
    // On the first add this also creates the native body that the next line reads.
    RebuildBody(rb);
    s.previous = s.current = s.body->getWorldTransform();
    // Colliders already in the world whose nearest body this is now.
    auto* go = rb->gameObject();
    auto found = go->GetComponentsInChildren<Collider>();
    std::vector<Ref<Collider>> claimed(found.begin(), found.end());  // exit hooks may destroy some
    bool gained = false;
    Ref<Rigidbody> self(rb);
    for (auto& r : claimed) {
        Collider* c = r.Get();
        // Out of the world while enabled: left by a body, or its own OnEnable is still to come.
        if (!c || c->state_->body == rb || FindBody(c) != rb) continue;
        if (!c->state_->inWorld && !c->IsActiveAndEnabled()) continue;
        // Detaches the collider from its former body or static object and sends its exits. Those
        // hooks may disable it, hence the second enabled test.
        RemoveCollider(c);
        if (!c->IsActiveAndEnabled()) continue;
        claiming = rb;
        AddCollider(c);
        claiming = nullptr;
        gained = gained || (c->state_->body == rb && !c->IsTrigger());
    }
    // Exit hooks ran in the loop, so the body may be destroyed or out of the world by now; the Ref
    // is tested before its state.
    if (gained && self && s.inWorld) RebuildBody(rb);
    for (auto* j : std::vector<CharacterJoint*>(joints)) BuildJoint(j);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody* rb) {
    auto& s = *rb->state_;
    if (!s.inWorld) return;
    // Constraints hold references to the native body, so they leave before it does.
    DropJointsOf(rb);
    // Cleared before the colliders are removed: RemoveCollider then skips its rebuild for each of
    // them, and FindBody passes over this body.
    s.inWorld = false;
    world->removeRigidBody(s.body.get());
    std::erase(bodies, rb);
    s.body->setCollisionShape(nullptr);  // its colliders' shapes go next
    s.compound.reset();
    std::vector<Ref<Collider>> colliders(s.colliders.begin(), s.colliders.end());  // exit hooks may destroy some
    for (auto& r : colliders) {
        if (Collider* c = r.Get()) RemoveCollider(c);
        rehome.push_back(r);  // becomes static (or joins a body above) if it stays enabled
    }
    s.colliders.clear();
}

void PhysicsWorld::Impl::ApplyBodySettings(Rigidbody* rb) {
    syncNeeded = true;
    auto& s = *rb->state_;
    btRigidBody* body = s.body.get();
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    // Bullet takes mass 0 as immovable by forces. The real mass and inertia stay in the state and
    // come back when the body stops being kinematic.
    if (s.kinematic)
        body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        body->setMassProps(s.mass, s.inertia);
    body->updateInertiaTensor();
    // Bullet's damping is off because Step applies drag itself; leaving both on would slow bodies
    // twice.
    body->setDamping(0.0f, 0.0f);
    // addRigidBody gives a body the world's gravity unless this flag is set, so setting the body's
    // gravity to zero would not last by itself.
    body->setFlags(s.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);  // no gyroscopic term, as PhysX
    // Bullet stores gravity as a force worked out from the present mass, so this has to come after
    // setMassProps.
    body->setGravity(s.useGravity ? gravity : btVector3(0, 0, 0));
    auto c = s.constraints;
    using RC = RigidbodyConstraints;
    // A factor of 0 cancels motion along that axis: FreezePositionY alone gives (1, 0, 1).
    body->setLinearFactor(btVector3(HasAny(c, RC::FreezePositionX) ? 0 : 1, HasAny(c, RC::FreezePositionY) ? 0 : 1,
                                    HasAny(c, RC::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3(HasAny(c, RC::FreezeRotationX) ? 0 : 1, HasAny(c, RC::FreezeRotationY) ? 0 : 1,
                                     HasAny(c, RC::FreezeRotationZ) ? 0 : 1));
    // The threshold is kinetic energy per unit of mass, v * v / 2, and Bullet wants a speed: 0.005
    // gives sqrt(0.01) = 0.1. The same number serves as the angular limit.
    float threshold = std::sqrt(2.0f * std::max(0.0f, s.sleepThreshold));
    body->setSleepingThresholds(threshold, threshold);
    // Kinematic bodies and bodies with a threshold of 0 or less never sleep. The other branch
    // lifts only that ban, so changing a setting does not itself wake a sleeping body.
    if (s.kinematic || s.sleepThreshold <= 0.0f)
        body->forceActivationState(DISABLE_DEACTIVATION);
    else if (body->getActivationState() == DISABLE_DEACTIVATION)
        body->forceActivationState(ACTIVE_TAG);
}

// Compound, centre of mass and inertia from the body's enabled solid colliders; keeps the node pose.
void PhysicsWorld::Impl::RebuildBody(Rigidbody* rb) {
    syncNeeded = true;
    auto& s = *rb->state_;
    ++rebuilds;
    Transform* node = rb->transform();
    if (!s.body) {
        btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, nullptr, s.inertia);
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        s.body = std::make_unique<btRigidBody>(info);
        s.body->setUserIndex(detail::kBodyObject);
        s.body->setUserPointer(rb);
        s.body->setWorldTransform(NodePose(node));
    }
    btRigidBody* body = s.body.get();
    // Bullet assigns a broadphase handle on adding and clears it on removal, so the handle tells
    // whether the native body is in the world, whatever s.inWorld says.
    bool wasInWorld = body->getBroadphaseHandle() != nullptr;
    // The body pose is nodePose * massFrame, so the inverse recovers the node pose. With a mass
    // offset of (0, 1, 0) and an unrotated body at (0, 5, 0), the node is at (0, 4, 0). This has
    // to be read before massFrame is replaced below.
    btTransform nodePose = body->getWorldTransform() * s.massFrame.inverse();
    btVector3 oldCenter = body->getWorldTransform().getOrigin();
    // Shape, mass and flags change below, so the body is taken out and added again at the end,
    // when Bullet sorts it by its new state.
    if (wasInWorld) world->removeRigidBody(body);

    std::vector<Collider*> solids;
    // Triggers have their own objects. A concave shape takes part only while the body is
    // kinematic.
    for (auto* c : s.colliders)
        if (!c->IsTrigger() && c->state_->built.shape && (!c->state_->built.concave || s.kinematic)) solids.push_back(c);
    // Sorting by id makes the child order independent of the order in which the colliders joined.
    std::sort(solids.begin(), solids.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });

    btTransform nodeInv = NodePose(node).inverse();  // the colliders sit where the node is now
    std::vector<btTransform> locals;
    float totalVolume = 0.0f;
    for (auto* c : solids) {
        Transform* t = c->transform();
        // This local hides the member `world` until the end of the loop body.
        btTransform world(ToBullet(t->Rotation()), ToBullet(t->TransformPoint(c->ShapeCenter())));
        locals.push_back(nodeInv * world);
        // The small floor keeps the total above zero, so the mass shares below never divide by
        // zero, even for shapes without volume.
        totalVolume += std::max(c->state_->built.volume, 1e-9f);
    }
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);
    if (!solids.empty()) {
        // A throwaway compound used only to work out the mass properties; its children sit in the
        // node's frame.
        btCompoundShape probe(false);
        std::vector<btScalar> masses;
        for (size_t i = 0; i < solids.size(); ++i) {
            probe.addChildShape(locals[i], solids[i]->state_->built.shape.get());
            // Mass is shared out by volume: with a mass of 10 and volumes of 1 and 3, the shares
            // are 2.5 and 7.5.
            masses.push_back(s.mass * std::max(solids[i]->state_->built.volume, 1e-9f) / totalVolume);
        }
        // Bullet stores inertia as a diagonal, which is exact only along the principal axes. This
        // finds those axes and the centre of mass as `principal`, and the diagonal as `inertia`.
        probe.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // Bullet reads a zero component as infinite resistance to turning about that axis, so each
        // one is kept above zero.
        for (int k = 0; k < 3; ++k) inertia[k] = std::max(inertia[k], btScalar(1e-6f));
    } else {
        // With no solid shape there is nothing to measure, so the body turns as if with unit
        // inertia times its mass, about its node's origin unless a custom centre is set.
        inertia *= s.mass;
    }
    s.computedCenter = FromBullet(principal.getOrigin());
    // Only the centre is replaced; the axes and the inertia stay as computed from the shapes.
    if (s.customCenterOfMass) principal.setOrigin(ToBullet(s.customCenter));
    s.massFrame = principal;
    s.inertia = inertia;
    ++s.version;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    // Children are stored relative to the mass frame, so that body pose * child lands where node
    // pose * local did. With a principal offset of (0, 1, 0) and no rotation, a local of (0, 3, 0)
    // becomes (0, 2, 0).
    btTransform massInv = principal.inverse();
    for (size_t i = 0; i < solids.size(); ++i) compound->addChildShape(massInv * locals[i], solids[i]->state_->built.shape.get());
    body->setCollisionShape(compound.get());
    s.compound = std::move(compound);  // after the body points at the new one

    btTransform pose = nodePose * principal;
    // The centre of mass may have moved, and on a spinning body the new point has another
    // velocity. Spinning at (0, 0, 2), a shift of (1, 0, 0) adds (0, 2, 0). Keeping the old value
    // would change the body's motion on each rebuild.
    btVector3 velocity = body->getVelocityInLocalPoint(pose.getOrigin() - oldCenter);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setCenterOfMassTransform(pose);
    body->setLinearVelocity(velocity);
    // Has to come before addRigidBody, which looks at the flags and mass to decide how to treat
    // the body.
    ApplyBodySettings(rb);
    s.layers = ObjectLayers(body);
    // Both poses are reset because the old ones belong to the former mass frame, and blending
    // across the two would make the node jump.
    s.current = s.previous = pose;
    if (s.inWorld) world->addRigidBody(body);
    // Every joint is rebuilt, not just those of this body. The loop runs over a copy, so changes
    // to `joints` cannot disturb it.
    for (auto* j : std::vector<CharacterJoint*>(joints)) BuildJoint(j);
}

// Takes a node pose, not a body pose, and leaves the velocities alone. A pending move target is
// dropped.
void PhysicsWorld::Impl::Teleport(Rigidbody* rb, const btTransform& nodePose) {
    auto& s = *rb->state_;
    btTransform pose = nodePose * s.massFrame;
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.body->setCenterOfMassTransform(pose);
    // With both poses equal, interpolation shows the jump at once instead of sliding across it.
    s.current = s.previous = pose;
    s.hasMoveTarget = false;
    if (s.body->getBroadphaseHandle()) world->updateSingleAabb(s.body.get());
    s.body->activate();
    // No step writes a kinematic body's node back, and the next sync would put the body back at its node.
    if (s.kinematic) WriteNode(rb, pose);
}

void PhysicsWorld::Impl::WriteNode(Rigidbody* rb, const btTransform& bodyPose) {
    auto& s = *rb->state_;
    btTransform nodePose = bodyPose * s.massFrame.inverse();
    Transform* t = rb->transform();
    t->SetPositionAndRotation(FromBullet(nodePose.getOrigin()), FromBullet(nodePose.getRotation()).Normalized());
    // Read back from the node, not copied from the input: setting a world pose can round, and Sync
    // compares exactly, so a tiny difference would look like a move and teleport the body.
    s.writtenPosition = t->Position();
    s.writtenRotation = t->Rotation();
    s.written = true;
}

// ---- the step ----------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::Sync() {
    // Queries sync before each call: with nothing moved or added since the last sync there is nothing to do.
    if (!syncNeeded && rehome.empty() && !refreshPairs && GameObject::LayerChanges() == seenLayerChanges &&
        Transform::AnyChangeCount() == syncedTransformChanges)
        return;
    if (!rehome.empty()) {
        // Moved to a local list because AddCollider erases entries from `rehome`, which would
        // break a loop over it.
        auto list = std::move(rehome);
        rehome.clear();
        for (auto& r : list)
            if (Collider* c = r.Get(); c && c->IsActiveAndEnabled()) AddCollider(c);
    }
    if (GameObject::LayerChanges() != seenLayerChanges) {
        // Pairs of an object whose layers changed are made again: refused ones drop their contacts.
        seenLayerChanges = GameObject::LayerChanges();
        auto recheck = [&](btCollisionObject* o, uint32_t& layers) {
            uint32_t now = ObjectLayers(o);
            if (now == layers) return;
            layers = now;
            // With refreshPairs set, the pass below refreshes all objects anyway, so only the
            // stored layers are updated here.
            if (!refreshPairs && o->getBroadphaseHandle()) world->refreshBroadphaseProxy(o);
        };
        for (auto& o : ownObjects) recheck(o.collider->state_->object.get(), o.collider->state_->layers);
        for (auto* rb : bodies) recheck(rb->state_->body.get(), rb->state_->layers);
    }
    if (refreshPairs) {
        refreshPairs = false;
        for (int i = 0; i < world->getNumCollisionObjects(); ++i)
            world->refreshBroadphaseProxy(world->getCollisionObjectArray()[i]);
    }
    for (auto* rb : bodies) {
        auto& s = *rb->state_;
        Transform* t = rb->transform();
        // A node counts as moved when its pose differs from the last one written or taken over.
        // `written` is false after AddBody, so a newly added body is always placed.
        bool moved = !s.written || t->Position() != s.writtenPosition || t->Rotation() != s.writtenRotation;
        if (s.kinematic) {
            // A pending move target takes precedence over the node's own pose, even if the node
            // was moved as well.
            btTransform target = s.hasMoveTarget ? s.moveTarget : NodePose(t);
            if (moved || s.hasMoveTarget) {
                s.body->setWorldTransform(target * s.massFrame);
                // Queries before the next step go through the broadphase, which has the old bounds.
                if (s.body->getBroadphaseHandle()) world->updateSingleAabb(s.body.get());
            }
            if (s.hasMoveTarget) {
                // The node follows the body after the step.
            } else {
                s.writtenPosition = t->Position();
                s.writtenRotation = t->Rotation();
                s.written = true;
            }
        } else if (moved) {
            // For a dynamic body the simulation owns the pose, so a node moved from outside is
            // taken as a jump.
            Teleport(rb, NodePose(t));
            s.writtenPosition = t->Position();
            s.writtenRotation = t->Rotation();
            s.written = true;
        }
    }
    for (auto& o : ownObjects) PlaceOwnObject(o);
    syncNeeded = false;
    for (auto* rb : bodies)
        if (rb->state_->hasMoveTarget) syncNeeded = true;  // kept until the step moves the body
    // Read last, so changes counted during this sync do not cause another full pass.
    syncedTransformChanges = Transform::AnyChangeCount();
}

void PhysicsWorld::Impl::Step(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    ENGINE_ASSERT(!stepping, "the physics world is stepped from inside its own step or its contact events");
    if (stepping) return;
    stepping = true;
    Sync();
    for (auto* rb : bodies) {
        auto& s = *rb->state_;
        btRigidBody* body = s.body.get();
        // Taken before drag, hooks and the solver, because collision events report the speed of
        // approach, not what is left after the impact.
        s.velocityBeforeStep = body->getLinearVelocity();
        if (s.kinematic) continue;
        // Dividing keeps the velocity from changing sign however large the drag: 10 with drag 2
        // and dt 0.02 becomes 10 / 1.04, about 9.62.
        if (s.drag > 0.0f) body->setLinearVelocity(body->getLinearVelocity() / (1.0f + s.drag * dt));
        if (s.angularDrag > 0.0f) body->setAngularVelocity(body->getAngularVelocity() / (1.0f + s.angularDrag * dt));
    }
    // The functions are copied out first, so a hook may add or remove hooks while running. One
    // removed by an earlier hook of the same stage still runs this time. An exception is logged
    // and the rest go on.
    auto runHooks = [&](PhysicsStepStage stage) {
        std::vector<std::function<void(float)>> fns;
        for (auto& h : hooks)
            if (h.stage == stage) fns.push_back(h.fn);
        for (auto& fn : fns) {
            try {
                fn(dt);
            } catch (const std::exception& e) {
                Log::Exception(std::string("physics step hook: ") + e.what());
            } catch (...) {
                Log::Exception("physics step hook: unknown exception");
            }
        }
    };
    runHooks(PhysicsStepStage::BeforeStep);
    // With 0 substeps Bullet advances once by exactly dt and does no time keeping of its own.
    world->stepSimulation(dt, 0, dt);
    runHooks(PhysicsStepStage::AfterStep);
    for (auto* rb : bodies) {
        auto& s = *rb->state_;
        s.previous = s.current;
        s.current = s.body->getWorldTransform();
        // A kinematic body without a target follows its node, so there is nothing to write back.
        if (!s.kinematic || s.hasMoveTarget) WriteNode(rb, s.current);
        s.hasMoveTarget = false;
    }
    // Only the triggers on bodies move in a step; a static object moved since is placed by the next Sync.
    for (auto& o : ownObjects)
        if (o.onBody) PlaceOwnObject(o);
    // Sent after all bodies are written, so hooks see the final poses, and with `stepping` still
    // set, so a hook that calls Step is refused.
    CollectAndDispatchContacts();
    stepping = false;
}

void PhysicsWorld::Impl::WriteInterpolated() {
    float dt = Time::FixedDeltaTime();
    if (!(dt > 0.0f)) return;
    // The share of a fixed step passed since the last one: with dt 0.02, a fixed time of 1.02 and
    // a present time of 1.03, alpha is 0.5. The clamp holds the pose at the last step's end if the
    // frame runs late.
    float alpha = std::clamp(static_cast<float>((Time::TimeAsDouble() - Time::FixedTime()) / dt), 0.0f, 1.0f);
    for (auto* rb : bodies) {
        auto& s = *rb->state_;
        if (s.kinematic || s.interpolation == RigidbodyInterpolation::None) continue;
        btTransform pose;
        if (s.interpolation == RigidbodyInterpolation::Interpolate) {
            // Blends between the last two steps, so what is shown trails the simulation by up to
            // one step.
            pose.setOrigin(s.previous.getOrigin().lerp(s.current.getOrigin(), alpha));
            pose.setRotation(s.previous.getRotation().slerp(s.current.getRotation(), alpha));
        } else {
            pose = s.current;
            // Carries the last pose forward by alpha * dt seconds of its present velocity; the
            // rotation is not extrapolated.
            pose.setOrigin(s.current.getOrigin() + s.body->getLinearVelocity() * alpha * dt);
        }
        // WriteNode also records the pose as written, so the next Sync does not mistake the
        // smoothed pose for a move and teleport the body back to it.
        WriteNode(rb, pose);
    }
}

btVector3 PhysicsWorld::Impl::VelocityBeforeStep(const Collider* c) {
    Rigidbody* rb = c->AttachedRigidbody();
    return rb ? rb->state_->velocityBeforeStep : btVector3(0, 0, 0);
}

void PhysicsWorld::Impl::CollectAndDispatchContacts() {
    auto& touches = contactScratch.touches;
    auto& index = contactScratch.index;
    // Only the first `used` entries belong to this step. The list is not shrunk, so the point
    // buffers of older entries are used again without new allocations.
    size_t used = 0;
    index.clear();
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() == detail::kNotOurs || o1->getUserIndex() == detail::kNotOurs) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points that are close but apart. Such a point counts only if the
            // solver applied an impulse at it.
            if (!(pt.getDistance() <= 0.0f || pt.getAppliedImpulse() > 0.0f)) continue;
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The collider with the smaller id is always `a`, so a pair has one key whichever way
            // Bullet orders it: ids 9 and 4 give (4, 9).
            bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            Key key{a->GetInstanceID(), b->GetInstanceID()};
            // Two bodies can touch through several collider pairs, and one pair through many
            // points; all points of a pair are gathered in one entry.
            auto [slot, fresh] = index.try_emplace(PackedKey(key), used);
            if (fresh) {
                if (used == touches.size()) touches.emplace_back();
                auto& t = touches[used++];
                t.key = key;
                t.a = a;
                t.b = b;
                t.impulseOnA.setZero();
                t.points.clear();
            }
            auto& touch = touches[slot->second];
            touch.trigger = a->IsTrigger() || b->IsTrigger();
            if (touch.trigger) continue;
            // Bullet's contact normal points from body 1 towards body 0, so this sum of the normal
            // and both friction impulses is the push on body 0.
            btVector3 onBody0 = pt.m_normalWorldOnB * pt.getAppliedImpulse() +
                                pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                                pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
            // After a swap `a` is body 1, which receives the opposite push, so normal and impulse
            // change sign.
            btVector3 normalToA = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            btVector3 impulseOnA = swap ? -onBody0 : onBody0;
            touch.impulseOnA += impulseOnA;
            ContactPoint cp;
            cp.point = FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBullet(normalToA);
            cp.separation = pt.getDistance();
            cp.impulse = FromBullet(impulseOnA);
            cp.thisCollider = a;
            cp.otherCollider = b;
            touch.points.push_back(cp);
        }
    }
    // Sorting by key makes the event order independent of the order of Bullet's manifolds.
    auto& order = contactScratch.order;
    order.resize(used);
    for (size_t i = 0; i < used; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return touches[x].key < touches[y].key; });

    // Events are planned before any is sent; a stay or enter carries its pair's touch.
    auto& events = contactScratch.events;
    events.clear();
    for (auto it = touching.begin(); it != touching.end();) {
        // A remembered pair without a touch in this step has ended. It leaves `touching` before
        // any hook runs.
        if (index.count(PackedKey(it->first))) {
            ++it;
            continue;
        }
        events.push_back({2, it->first, it->second.a, it->second.b, it->second.trigger, {}, {}, nullptr});
        it = touching.erase(it);
    }
    for (size_t i : order) {
        auto& t = touches[i];
        auto old = touching.find(t.key);
        // If a collider became a trigger or stopped being one during contact, the pair ends under
        // its old kind and begins under the new one, giving an exit followed by an enter.
        bool existed = old != touching.end() && old->second.trigger == t.trigger;
        if (old != touching.end() && !existed) {
            events.push_back({2, t.key, old->second.a, old->second.b, old->second.trigger, {}, {}, nullptr});
            old->second.trigger = t.trigger;
        } else if (old == touching.end()) {
            touching.emplace(t.key, Pair{t.a, t.b, t.trigger});
        }
        if (t.trigger && existed) continue;
        // The velocity of b as seen from a: with a moving at (3, 0, 0) and b at rest it is (-3, 0,
        // 0). The b side receives the negated value.
        Vector3 rel = FromBullet(VelocityBeforeStep(t.b) - VelocityBeforeStep(t.a));
        // The pointer to the touch stays valid because no entries are added to `touches` after the
        // collecting loop.
        events.push_back({existed ? 1 : 0, t.key, t.a, t.b, t.trigger, FromBullet(t.impulseOnA), rel, &t});
    }

    for (auto& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        // A hook of an earlier event may have destroyed either collider.
        if (!a || !b) continue;
        if (e.kind != 2 && !touching.count(e.key)) continue;  // ended by a hook before this event
        if (e.kind == 2) {
            SendExit(a, b, e.trigger);
            continue;
        }
        if (e.trigger && e.kind == 1) continue;
        auto stillTouching = [&] { return touching.count(e.key) != 0; };
        auto none = [] { return Collision(); };
        if (e.trigger) {
            SendToBoth(e.kind, true, a, b, stillTouching, none, none);
            continue;
        }
        const std::vector<ContactPoint>& points = e.touch->points;
        auto onA = [&] { return Collision(b, a, e.impulseOnA, e.relativeVelocity, points); };
        auto onB = [&] {
            // Each side sees the contact from its own position, so b gets a copy with normals,
            // impulses and the two colliders turned round.
            std::vector<ContactPoint> flipped = points;
            for (auto& cp : flipped) {
                cp.normal = -cp.normal;
                cp.impulse = -cp.impulse;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            return Collision(a, b, -e.impulseOnA, -e.relativeVelocity, std::move(flipped));
        };
        SendToBoth(e.kind, false, a, b, stillTouching, onA, onB);
    }
    // Lets go of the Refs and of the pointers into `touches`, while the buffer stays for the next
    // step.
    events.clear();
}

void PhysicsWorld::Impl::SetGravity(const btVector3& g) {
    gravity = g;
    world->setGravity(g);
    // Bullet hands new world gravity only to bodies that are awake, so each body is set directly
    // and then woken to react to it.
    for (auto* rb : bodies) {
        if (rb->UseGravity()) rb->state_->body->setGravity(g);
        rb->state_->body->activate();
    }
}

// ---- joints (see CharacterJoint.cpp for the constraint) -------------------------------------------------------

void PhysicsWorld::Impl::AddJoint(CharacterJoint* j) {
    // Adding a joint twice keeps one entry but builds it again.
    if (std::find(joints.begin(), joints.end(), j) == joints.end()) joints.push_back(j);
    BuildJoint(j);
}

void PhysicsWorld::Impl::RemoveJoint(CharacterJoint* j) {
    DropJoint(j);
    std::erase(joints, j);
}

// Drops the constraints but leaves the joints listed, so AddBody can build them again when the
// body returns.
void PhysicsWorld::Impl::DropJointsOf(Rigidbody* rb) {
    for (auto* j : joints)
        if (j->state_->a == rb || j->state_->b == rb) DropJoint(j);
}

}  // namespace Engine

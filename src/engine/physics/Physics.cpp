/*
 * Forwards the world settings and the step to the PhysicsWorld singleton. Layer pairs are bits in
 * collides: bit b of row a is set when layers a and b collide, and row b holds the mirror bit.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/io/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }
}  // namespace

Vector3 Physics::Gravity() { return PhysicsWorld::FromBullet(PhysicsWorld::Get().gravity); }

void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Get().SetGravity(PhysicsWorld::ToBullet(gravity));
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics::IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " +
                   std::to_string(layer2) + " must be within 0..31; the matrix is unchanged");
        return;
    }
    auto& w = PhysicsWorld::Get();
    bool before = (w.collides[layer1] >> layer2 & 1u) != 0;
    if (ignore) {
        // Both rows change together, because readers look at just one of them.
        w.collides[layer1] &= ~(1u << layer2);
        w.collides[layer2] &= ~(1u << layer1);
    } else {
        w.collides[layer1] |= 1u << layer2;
        w.collides[layer2] |= 1u << layer1;
    }
    // before says whether the pair collided and !ignore whether it shall, so repeating a setting
    // costs no refresh.
    if (before != !ignore) w.refreshPairs = true;  // pairs the broadphase refused come back
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer counts as not ignored, so LayersCollide answers true for it.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (PhysicsWorld::Get().collides[layer1] >> layer2 & 1u) == 0;
}

bool Physics::QueriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

void Physics::Simulate(float dt) { PhysicsWorld::Get().Step(dt); }

void Physics::SyncTransforms() {
    auto& w = PhysicsWorld::Get();
    // A call from within a step does nothing.
    if (w.stepping) return;
    w.Sync();
    // Bounding boxes must follow the new poses, or the broadphase would search at the old places.
    w.world->updateAabbs();
}

}  // namespace Engine

#pragma once
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics2d/Collider2D.h"

namespace Engine {

// The Box2D world behind the 2D queries: one body per enabled collider, never stepped. Engine-internal.
class PhysicsWorld2D {
public:
    static PhysicsWorld2D& Instance();

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    // Places every body at its transform and rebuilds the shapes that changed.
    void Sync();
    const b2World& World() const { return world_; }

    static Collider2D* ColliderOf(const b2Fixture& fixture) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);  // no const getter
    }
    // The radius of the shape round its core (the skin is not counted): a circle's radius, 0 for the others.
    static float CoreRadius(const b2Fixture& fixture);

private:
    PhysicsWorld2D() : world_(b2Vec2(0.0f, 0.0f)) {}
    void Rebuild(Collider2D& collider, const Vector2& scale);

    b2World world_;
    std::vector<Collider2D*> colliders_;
};

}  // namespace Engine

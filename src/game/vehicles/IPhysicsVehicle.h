/*
 * Extends the vehicle interface with a rigidbody, a velocity vector and a physics step that is
 * separate from IVehicle's Simulate.
 */
#pragma once
#include "engine/math/Vector3.h"
#include "game/vehicles/IVehicle.h"

namespace Engine {
class Rigidbody;
}

namespace Game::Scripts::Vehicles {

class IPhysicsVehicle : public virtual IVehicle {
public:
    virtual Engine::Rigidbody* rigidbody() const = 0;
    virtual Engine::Vector3 velocity() const = 0;  // world space
    virtual void UpdatePhysics(float deltaTime) = 0;
};

}  // namespace Game::Scripts::Vehicles

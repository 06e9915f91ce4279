/*
 * Adds to the physics vehicle what a ride along a path needs: the path itself, the closest point
 * on it, sampling and teleporting, plus the rider's components and events for outside listeners.
 * SamplePath and Teleport each come in two forms, one of which also takes a path.
 */
#pragma once
#include "engine/events/Event.h"
#include "engine/math/Vector3.h"
#include "engine/spline/VertexPath.h"
#include "game/vehicles/IPhysicsVehicle.h"

namespace Game::Scripts::Rider {
class RiderAnimationController;
class RiderCuller;
}  // namespace Game::Scripts::Rider

namespace Game::Scripts::Vehicles {

class SplinePlayerMotorcycle;

// The player's motorcycle riding along the road path.
class ISplinePlayerVehicle : public virtual IPhysicsVehicle {
public:
    // Both events are returned by reference, so listeners attach to the vehicle's own event.
    virtual Engine::Event<Engine::Vector3>& crushed() = 0;
    virtual Engine::Event<>& reinitialized() = 0;
    // The Rider:: prefix is needed: inside this class the bare name means the method.
    virtual Rider::RiderCuller* RiderCuller() const = 0;
    virtual float PassedDistanceMeters() const = 0;
    virtual Rider::RiderAnimationController* RiderAnimationController() const = 0;
    virtual bool MoveInForwardDir() const = 0;
    virtual Engine::VertexPath* path() const = 0;
    virtual void SetPath(Engine::VertexPath* path) = 0;
    // The path point closest to the vehicle.
    virtual const Engine::PathPoint& closestPoint() const = 0;
    virtual SplinePlayerMotorcycle* splinePlayerMotorcycle() = 0;
    virtual void SamplePath() = 0;
    virtual void SamplePath(Engine::VertexPath* path) = 0;
    virtual void Teleport(float pathDistance) = 0;
    virtual void Teleport(Engine::VertexPath* path, float pathDistance) = 0;
    virtual void SetAutomaticGearboxMode(int32_t mode) = 0;
    virtual void Reinitialize() = 0;
    virtual void Signal(bool active) = 0;
};

}  // namespace Game::Scripts::Vehicles

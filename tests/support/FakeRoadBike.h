/*
 * Stands in for a player vehicle whose place on a path is set directly by the test. The setters
 * write public fields, the overridden getters read them back, and the simulation methods have
 * empty bodies, so a frame changes nothing by itself. Crash and Respawn raise the events that code
 * under test subscribes to through crushed() and reinitialized().
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/VertexPath.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/Vehicle.h"

namespace TestSupport {

// A player vehicle placed on its path by the test: it reports the closest point it is given and does nothing.
class FakeRoadBike : public Game::Scripts::Vehicles::Vehicle, public Game::Scripts::Vehicles::ISplinePlayerVehicle {
public:
    Engine::PathPoint point;
    // Not owned: the test keeps the path alive for as long as the bike may be asked for it.
    Engine::VertexPath* ownPath = nullptr;
    Engine::Ref<Game::Scripts::Vehicles::SplinePlayerMotorcycle> motorcycle;  // what splinePlayerMotorcycle reports
    // Counts calls to Reinitialize, which raises no event. Respawn is the reverse: it raises the
    // event and leaves this count alone.
    int reinitializeCount = 0;

    // Stands at that distance of its path.
    void StandAt(float distance) { point.distance = distance; }
    // Raises the event with a zero vector; no other state of the bike changes.
    void Crash() { m_crushedEvent.Raise(Engine::Vector3{}); }
    void Respawn() { m_reinitializedEvent.Raise(); }

    Engine::Event<Engine::Vector3>& crushed() override { return m_crushedEvent; }
    Engine::Event<>& reinitialized() override { return m_reinitializedEvent; }
    Game::Scripts::Rider::RiderCuller* RiderCuller() const override { return nullptr; }
    float PassedDistanceMeters() const override { return 0.0f; }
    Game::Scripts::Rider::RiderAnimationController* RiderAnimationController() const override { return nullptr; }
    bool MoveInForwardDir() const override { return true; }
    Engine::VertexPath* path() const override { return ownPath; }
    void SetPath(Engine::VertexPath* p) override { ownPath = p; }
    const Engine::PathPoint& closestPoint() const override { return point; }
    Game::Scripts::Vehicles::SplinePlayerMotorcycle* splinePlayerMotorcycle() override { return motorcycle.Get(); }
    void SamplePath() override {}
    void SamplePath(Engine::VertexPath*) override {}
    // Moves the distance alone. The other fields of the point keep what the test put there, and
    // the path stays the same.
    void Teleport(float distance) override { point.distance = distance; }
    // Switches path and distance together, but doesn't sample the new path, so a test that needs a
    // matching position must fill in the point itself.
    void Teleport(Engine::VertexPath* p, float distance) override {
        ownPath = p;
        point.distance = distance;
    }
    void SetAutomaticGearboxMode(int32_t) override {}
    void Reinitialize() override { ++reinitializeCount; }
    void Signal(bool) override {}
    // Looked up on each call, so a body added to the game object after the bike is still found.
    Engine::Rigidbody* rigidbody() const override { return gameObject()->GetComponent<Engine::Rigidbody>(); }
    Engine::Vector3 velocity() const override { return {}; }
    void UpdatePhysics(float) override {}
    void Simulate(float) override {}

private:
    Engine::Event<Engine::Vector3> m_crushedEvent;
    Engine::Event<> m_reinitializedEvent;
};

}  // namespace TestSupport

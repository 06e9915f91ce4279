#pragma once
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/math/Vector3.h"
#include "engine/spline/VertexPath.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/Vehicle.h"

namespace CameraTest {

// A player bike whose speed, velocity and riding direction the test sets.
class FakeBike : public Game::Scripts::Vehicles::Vehicle, public Game::Scripts::Vehicles::ISplinePlayerVehicle {
public:
    Engine::Vector3 worldVelocity;
    bool forward = true;

    void SetSpeed(float metersPerSecond) { m_speed = metersPerSecond; }

    Engine::Event<Engine::Vector3>& crushed() override { return m_crushedEvent; }
    Engine::Event<>& reinitialized() override { return m_reinitializedEvent; }
    Game::Scripts::Rider::RiderCuller* RiderCuller() const override { return nullptr; }
    float PassedDistanceMeters() const override { return 0.0f; }
    Game::Scripts::Rider::RiderAnimationController* RiderAnimationController() const override { return nullptr; }
    bool MoveInForwardDir() const override { return forward; }
    Engine::VertexPath* path() const override { return nullptr; }
    void SetPath(Engine::VertexPath*) override {}
    const Engine::PathPoint& closestPoint() const override { return m_point; }
    Game::Scripts::Vehicles::SplinePlayerMotorcycle* splinePlayerMotorcycle() override { return nullptr; }
    void SamplePath() override {}
    void SamplePath(Engine::VertexPath*) override {}
    void Teleport(float) override {}
    void Teleport(Engine::VertexPath*, float) override {}
    void SetAutomaticGearboxMode(int32_t) override {}
    void Reinitialize() override {}
    void Signal(bool) override {}
    Engine::Rigidbody* rigidbody() const override { return nullptr; }
    Engine::Vector3 velocity() const override { return worldVelocity; }
    void UpdatePhysics(float) override {}

private:
    Engine::Event<Engine::Vector3> m_crushedEvent;
    Engine::Event<> m_reinitializedEvent;
    Engine::PathPoint m_point;
};

// The game context with a fresh progress document; returns the document.
inline Game::Scripts::Common::PlayerProgress::PlayerProgressSE* BootProgress() {
    Game::Scripts::Common::PlayerProgress::PlayerProgressService* service = nullptr;
    {
        Engine::Application::BuildScope scope;
        auto* go = Engine::GameObject::Create("Systems");
        auto* context = go->AddComponent<Game::Scripts::Common::GameContext>();
        service = go->AddComponent<Game::Scripts::Common::PlayerProgress::PlayerProgressService>();
        context->m_playerProgressService = service;
        context->m_dailyQuestsEntryPoint = go->AddComponent<Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint>();
    }
    service->Initialize();
    return service->Progress();
}

}  // namespace CameraTest

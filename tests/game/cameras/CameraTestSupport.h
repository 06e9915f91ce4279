/*
 * Supplies the camera tests with a bike whose motion they dictate and with a booted game context.
 * FakeBike answers from plain fields, and BootProgress wires the context to its services before it
 * initializes the progress service and hands out the document.
 */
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
#include "support/FakeRoadBike.h"
#include "game/vehicles/Vehicle.h"

namespace CameraTest {

// A player bike whose speed, velocity and riding direction the test sets.
class FakeBike : public TestSupport::FakeRoadBike {
public:
    Engine::Vector3 worldVelocity;
    bool forward = true;

    // Changes the scalar speed only; velocity() keeps returning worldVelocity, so a test that
    // needs both must set both.
    void SetSpeed(float metersPerSecond) { m_speed = metersPerSecond; }

    bool MoveInForwardDir() const override { return forward; }
    Engine::Rigidbody* rigidbody() const override { return nullptr; }
    Engine::Vector3 velocity() const override { return worldVelocity; }
};

// The game context with a fresh progress document; returns the document.
inline Game::Scripts::Common::PlayerProgress::PlayerProgressSE* BootProgress() {
    // Declared outside the block because Initialize runs after the build scope has closed, when
    // the context already holds both of its references.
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

/*
 * Builds the small world the traffic tests run in: a closed circular road, a motionless player on
 * it, and a car template from which Traffic makes its bots. The fixture sets the layer names and
 * the time step first; a test then calls MakeRoad and passes the result to MakePlayer, which
 * places the bike on that road. The bike holds pointers to the road's path and to the fixture's
 * config, so both must outlive it. BuildBotCar does not need the fixture and is reached through
 * botTemplate.
 */
#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/oldtraffic/Bot.h"
#include "game/oldtraffic/Traffic.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"
#include "support/FakeRoadBike.h"

namespace OldTrafficTests {

constexpr int kTrafficLayer = 8;
constexpr int kPlayerLayer = 9;
constexpr float kFixedStep = 0.02f;

// A car of length 4 and width 2 whose origin sits midway along it.
inline Engine::GameObject* BuildBotCar() {
    using namespace Engine;
    auto* root = GameObject::Create("Car");
    root->SetLayer(kTrafficLayer);
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* bot = root->AddComponent<Game::Scripts::OldTraffic::Bot>();
    auto* body = GameObject::Create("Body");
    body->SetLayer(kTrafficLayer);
    body->SetParent(root, false);
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize({2.0f, 1.5f, 4.0f});
    // Half the height, so the box rests on the root's origin; along Z it spans -2 to 2.
    box->SetCenter({0.0f, 0.75f, 0.0f});
    auto* axle = GameObject::Create("rAxleBot");
    axle->SetParent(root, false);
    axle->transform()->SetLocalPosition({0.0f, 0.3f, -1.3f});
    auto* left = GameObject::Create("LeftLight");
    left->SetParent(root, false);
    auto* right = GameObject::Create("RightLight");
    right->SetParent(root, false);
    bot->LLight = left->AddComponent<Light>();
    bot->RLight = right->AddComponent<Light>();
    // Comes last, once the body, axle and lights hang under the root.
    bot->FillPartsFromChildren();
    return root;
}

// Vertices every metre round a circle of that radius, running along +Z at (radius, 0, 0).
inline Engine::VertexPath CircleRoad(float radius) {
    std::vector<Engine::Vector3> points;
    // Truncated to a whole number, so the spacing is slightly over a metre: radius 300 gives 1884
    // vertices on a circumference of about 1885.
    const int count = static_cast<int>(2.0f * 3.14159265f * radius);
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
    }
    // Closed, so the last vertex joins the first without the first being repeated in the list.
    return Engine::VertexPath(std::move(points), true);
}

class OldTrafficTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::LayerMask::SetLayerName(kTrafficLayer, "traffic");
        Engine::LayerMask::SetLayerName(kPlayerLayer, "player");
        Engine::Time::SetFixedDeltaTime(kFixedStep);
        // Same length as the physics step, so a frame stands for 0.02 s and 50 frames for a
        // second.
        Runner().SetFrameTime(kFixedStep);
    }

    Engine::PathHolder* MakeRoad(Engine::VertexPath vertices, const char* name = "Road") {
        Engine::Application::BuildScope scope;
        auto* holder = Engine::GameObject::Create(name)->AddComponent<Engine::PathHolder>();
        holder->Path() = std::move(vertices);
        return holder;
    }

    // A player standing still at that distance of the road.
    Game::Scripts::Vehicles::PlayerController* MakePlayer(Engine::PathHolder* road, float distance) {
        Engine::Application::BuildScope scope;
        using Game::Scripts::Vehicles::PlayerController;
        auto* controller = Engine::GameObject::Create("Player")->AddComponent<PlayerController>();
        controller->SetEnabled(false);
        auto* bikeObject = Engine::GameObject::Create("Bike");
        bikeObject->SetLayer(kPlayerLayer);
        bikeObject->transform()->SetPosition(road->Path().GetPointAtDistance(distance));
        bike = bikeObject->AddComponent<TestSupport::FakeRoadBike>();
        bike->m_config = &config;
        // Points into the holder, so a path assigned later through Path() is what the bike sees
        // too.
        bike->ownPath = &road->Path();
        bike->SetEnabled(false);
        controller->m_vehicle.SetTypedObject(bike);
        return controller;
    }

    // The lambda builds a new car on every call, so one template can stand in many slots of a
    // source list.
    Engine::Template botTemplate{"Car", [] { return BuildBotCar(); }};
    Game::Scripts::Vehicles::VehicleConfigBase config;
    TestSupport::FakeRoadBike* bike = nullptr;
};

}  // namespace OldTrafficTests

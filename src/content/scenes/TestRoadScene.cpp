// The scene "TestRoad": the test loop with its path, lanes and barriers, and the chosen bike on the second lane
// from the left at the start of the path.
#include "content/scenes/TestRoadScene.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/io/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scenes/SceneRegistry.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/vehicles/PlayerController.h"

namespace Content::TestRoad {
namespace {

std::string& BikeName() {
    static std::string name = "Bike_1";
    return name;
}

void BuildScene(Engine::Scene) {
    auto* road = BuildRoad();
    auto& path = road->GetComponent<Engine::PathHolder>()->Path();
    auto* player = Engine::GameObject::Create("Player");
    auto* controller = player->AddComponent<Game::Scripts::Vehicles::PlayerController>();
    controller->m_path = &path;
    controller->m_childPath = &path;
    // PENDING(SplinePlayerMotorcycle): the controller gets the bike as its vehicle, and the input senders.
    if (auto* bike = SpawnBike(BikeName(), path, 0.0f, Road::LaneOffset(Layout(), 1)))
        bike->transform()->SetParent(player->transform());
}

const Engine::SceneBuilderRegistration s_testRoad(kSceneName, &BuildScene);

}  // namespace

Engine::BezierPath Loop() {
    // x right, z forward, y up; the start is at the origin heading +z on the first straight.
    const std::vector<Engine::Vector3> anchors = {
        {0, 0, 0},        {0, 0, 980},      {210, 3, 1470}, {700, 6, 1610}, {1190, 6, 1400}, {1330, 4, 910},
        {1190, 2, 490},   {1190, 0, 0},     {1050, 0, -490}, {595, 0, -700}, {140, 0, -490},
    };
    return Engine::BezierPath::AutoSmoothed(anchors, true);
}

const Road::RoadLayout& Layout() {
    static const Road::RoadLayout layout;
    return layout;
}

Engine::GameObject* BuildRoad() { return Road::BuildRoad("Road", Loop(), kPathSpacing, Layout()); }

Engine::GameObject* SpawnBike(const std::string& templateName, const Engine::VertexPath& path, float distance,
                              float offset) {
    auto* bike = Engine::Resources::Instantiate(templateName);
    if (!bike) {
        Engine::Log::Error("TestRoad: no bike template '" + templateName + "'");
        return nullptr;
    }
    bike->transform()->SetPositionAndRotation(
        Road::PointOnRoad(path, distance, offset) + Engine::Vector3::Up() * 0.05f,
        Engine::Quaternion::LookRotation(path.GetDirectionAtDistance(distance)));
    return bike;
}

void SetBike(std::string templateName) { BikeName() = std::move(templateName); }
const std::string& Bike() { return BikeName(); }

}  // namespace Content::TestRoad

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

namespace Content::TestRoad {
namespace {

std::string& BikeName() {
    static std::string name = "Bike_1";
    return name;
}

void BuildScene(Engine::Scene) {
    auto* road = BuildRoad();
    const auto& path = road->GetComponent<Engine::PathHolder>()->Path();
    // PENDING(PlayerController): the player object holds the controller that reads the road's PathHolder.
    auto* player = Engine::GameObject::Create("Player");
    if (auto* bike = SpawnBike(BikeName(), path, 0.0f, Road::LaneOffset(Layout(), 1)))
        bike->transform()->SetParent(player->transform());
}

const Engine::SceneBuilderRegistration s_testRoad(kSceneName, &BuildScene);

}  // namespace

Engine::BezierPath Loop() {
    // x right, z forward, y up; the start is at the origin heading +z on the first straight.
    const std::vector<Engine::Vector3> anchors = {
        {0, 0, 0},       {0, 0, 700},      {150, 3, 1050}, {500, 6, 1150}, {850, 6, 1000}, {950, 4, 650},
        {850, 2, 350},   {850, 0, 0},      {750, 0, -350}, {425, 0, -500}, {100, 0, -350},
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

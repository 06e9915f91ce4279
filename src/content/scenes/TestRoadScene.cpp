// The scene "TestRoad": the test loop with its path, lanes and barriers, and the chosen bike on the second lane
// from the left at the start of the path.
#include "content/scenes/TestRoadScene.h"

#include <utility>
#include <vector>

#include "content/road/RoadMeshes.h"
#include "content/scenery/LevelLook.h"
#include "content/scenery/Scenery.h"
#include "content/scenes/RoadScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/io/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scenes/SceneRegistry.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Content::TestRoad {
namespace {

std::string& BikeName() {
    static std::string name = "Bike_1";
    return name;
}

void BuildScene(Engine::Scene) {
    auto* road = BuildRoad();
    auto& path = road->GetComponent<Engine::PathHolder>()->Path();
    Road::BuildRoadLook(road, Layout());
    const Engine::Color ground(0.36f, 0.55f, 0.28f);
    Scenery::BuildPlainGround(path, Layout(), ground);
    Scenery::ApplyLook({{0.42f, 0.6f, 0.85f}, {0.78f, 0.85f, 0.92f}, ground, {0.36f, 0.38f, 0.42f}});
    RoadScene::MakePlayer(RoadScene::SpawnBike(BikeName(), path, 0.0f, Road::LaneOffset(Layout(), 1)), &path);
}

const Engine::SceneBuilderRegistration s_testRoad(kSceneName, &BuildScene);

}  // namespace

Engine::BezierPath Loop() {
    // x right, z forward, y up; the start is at the origin heading +z on the first straight.
    // Two 1.2 km straights (the far one with a slight kink) joined by half circles of 700 m radius.
    const std::vector<Engine::Vector3> anchors = {
        {0, 0, 0},       {0, 0, 600},      {0, 2, 1200},     {205, 4, 1695}, {700, 6, 1900}, {1195, 6, 1695},
        {1400, 6, 1200}, {1420, 3, 600},   {1400, 0, 0},     {1195, 0, -495}, {700, 0, -700}, {205, 0, -495},
    };
    return Engine::BezierPath::AutoSmoothed(anchors, true, 0.38f);
}

const Road::RoadLayout& Layout() {
    static const Road::RoadLayout layout;
    return layout;
}

Engine::GameObject* BuildRoad() { return Road::BuildRoad("Road", Loop(), kPathSpacing, Layout()); }

void SetBike(std::string templateName) { BikeName() = std::move(templateName); }
const std::string& Bike() { return BikeName(); }

}  // namespace Content::TestRoad

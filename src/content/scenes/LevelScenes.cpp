// The scenes "Level_1" to "Level_7": each map's road with its path, lanes, barriers and tunnel, and the race on
// it; the level controller spawns the selected bike when the scene starts.
#include <cmath>
#include <string>
#include <vector>

#include "content/road/RoadBuilder.h"
#include "content/road/RoadMeshes.h"
#include "content/scenery/LevelLook.h"
#include "content/scenery/Scenery.h"
#include "content/scenes/LevelRoads.h"
#include "content/scenes/LevelRace.h"
#include "content/scenes/SceneGraphicsSettings.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scenes/SceneRegistry.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"

namespace Content::Levels {
namespace {

constexpr float kTunnelHeight = 6.0f;     // m from the road to the roof's underside
constexpr float kTunnelSegment = 12.0f;   // m of path per roof box and trigger box
constexpr float kRoofThickness = 0.5f;

// The covered stretch: roof boxes over the whole road and, beneath them, trigger boxes that fill the tunnel.
void BuildTunnel(const Engine::VertexPath& path, const LevelRoad& level, Engine::Transform* parent) {
    auto* tunnel = Engine::GameObject::Create("Tunnel");
    tunnel->transform()->SetParent(parent);
    const float width = 2.0f * (level.layout.HalfWidth() + level.layout.barrierThickness);
    const int32_t count = static_cast<int32_t>(std::ceil((level.tunnelEnd - level.tunnelStart) / kTunnelSegment));
    for (int32_t i = 0; i < count; ++i) {
        const float d = level.tunnelStart + (static_cast<float>(i) + 0.5f) * kTunnelSegment;
        const Engine::Vector3 base = path.GetPointAtDistance(d);
        const Engine::Quaternion rotation = Engine::Quaternion::LookRotation(path.GetDirectionAtDistance(d));
        auto* roof = Engine::GameObject::Create("Roof" + std::to_string(i));
        roof->transform()->SetParent(tunnel->transform());
        roof->transform()->SetPositionAndRotation(base + Engine::Vector3::Up() * (kTunnelHeight + 0.5f * kRoofThickness),
                                                  rotation);
        roof->AddComponent<Engine::BoxCollider>()->SetSize({width, kRoofThickness, kTunnelSegment + 0.5f});
        auto* inside = Engine::GameObject::Create("Inside" + std::to_string(i));
        inside->transform()->SetParent(tunnel->transform());
        inside->transform()->SetPositionAndRotation(base + Engine::Vector3::Up() * (0.5f * kTunnelHeight), rotation);
        auto* volume = inside->AddComponent<Engine::BoxCollider>();
        volume->SetSize({width, kTunnelHeight, kTunnelSegment});
        volume->SetIsTrigger(true);
    }
}

// The covered stretch as the roof boxes stand: whole segments from the tunnel's start.
std::vector<Road::TunnelSpan> TunnelSpans(const LevelRoad& level) {
    if (level.tunnelEnd <= level.tunnelStart) return {};
    const float count = std::ceil((level.tunnelEnd - level.tunnelStart) / kTunnelSegment);
    return {{level.tunnelStart, level.tunnelStart + count * kTunnelSegment, kTunnelHeight, kRoofThickness}};
}

void BuildLevel(const LevelRoad& level) {
    auto* road = Road::BuildRoad("Road", Loop(level), kPathSpacing, level.layout);
    auto& path = road->GetComponent<Engine::PathHolder>()->Path();
    if (level.tunnelEnd > level.tunnelStart) BuildTunnel(path, level, road->transform());
    Road::BuildRoadLook(road, level.layout, TunnelSpans(level));
    Content::Scenery::BuildScenery(path, level);
    Content::Scenery::ApplyLook(Content::Scenery::LevelLook(level));
    BuildRace(level, road);
    BuildGraphicsSettings();
}

struct LevelSceneList {
    LevelSceneList() {
        for (const auto& level : LevelRoads())
            Engine::SceneRegistry::RegisterBuilder(level.sceneName, [&level](Engine::Scene) { BuildLevel(level); });
    }
};

const LevelSceneList s_levels;

}  // namespace
}  // namespace Content::Levels

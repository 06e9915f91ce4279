/*
 * Places a bike on a road path and builds the player object that rides it. SpawnBike's result can
 * go straight into MakePlayer: an unknown template gives null, and the player is then made without
 * a vehicle.
 */
#include "content/scenes/RoadScene.h"

#include "content/ride/AxisRideInput.h"
#include "content/road/RoadBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/io/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/spline/VertexPath.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Content::RoadScene {

Engine::GameObject* SpawnBike(const std::string& templateName, const Engine::VertexPath& path, float distance,
                              float offset) {
    auto* bike = Engine::Resources::Instantiate(templateName);
    if (!bike) {
        Engine::Log::Error("No bike template '" + templateName + "'");
        return nullptr;
    }
    // The 5 cm lift starts the bike just above the road point instead of level with it.
    bike->transform()->SetPositionAndRotation(
        Road::PointOnRoad(path, distance, offset) + Engine::Vector3::Up() * 0.05f,
        Engine::Quaternion::LookRotation(path.GetDirectionAtDistance(distance)));
    return bike;
}

Engine::GameObject* MakePlayer(Engine::GameObject* bike, Engine::VertexPath* path) {
    auto* player = Engine::GameObject::Create("Player");
    auto* controller = player->AddComponent<Game::Scripts::Vehicles::PlayerController>();
    controller->m_path = path;
    controller->m_childPath = path;
    player->AddComponent<Ride::AxisRideInput>()->m_controller = controller;
    // The path and the input are already set here, so a player without a bike still has both; only
    // the parenting, vehicle and gearbox steps are left out.
    if (!bike) return player;
    bike->transform()->SetParent(player->transform());
    controller->SetVehicle(bike->GetComponent<Game::Scripts::Vehicles::SplinePlayerMotorcycle>());
    controller->SetAutomaticGearboxMode(1);
    return player;
}

}  // namespace Content::RoadScene

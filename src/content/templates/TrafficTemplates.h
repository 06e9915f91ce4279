#pragma once
#include <span>

namespace Game::Scripts::AssetsManagement {
class AssetsList;
}

namespace Content {

// The layer of the traffic cars' bodies ("traffic").
inline constexpr int kTrafficLayer = 9;

// The traffic cars, smallest first: each a template of that name (a body of boxes on a rigidbody, four rolling
// wheels, head, tail, brake and turn lights, the engine sound, the TrafficVehicle and its BotController with a
// forward and two side casters) and a VehicleConfigBase data asset of the same name with its power and brakes.
std::span<const char* const> TrafficCarNames();

// The bot template list the level's traffic loads (the data asset "TrafficBotsList").
Game::Scripts::AssetsManagement::AssetsList* TrafficBotsList();

}  // namespace Content

#pragma once
#include <cstdint>

#include "engine/core/Ref.h"

namespace Engine {
class Behaviour;
}

namespace Game::Scripts::Vehicles {

// A light's kind, and as bits the vehicle's light state. Emergency is both turn bits; BackTail shares its
// bits with FrontFar and LeftTurn and is treated by those bits.
enum class VehicleLightType : int32_t {
    None = 0,
    LeftTurn = 1,
    RightTurn = 2,
    Emergency = 3,
    Brake = 4,
    FrontClose = 8,
    FrontFar = 16,
    BackTail = 17,
};

constexpr int32_t LightBits(VehicleLightType type) { return static_cast<int32_t>(type); }

// Only the light component's enabled flag is used.
struct VehicleLight {
    VehicleLightType type = VehicleLightType::None;
    Engine::Ref<Engine::Behaviour> light;
};

}  // namespace Game::Scripts::Vehicles

#pragma once
#include <cstdint>

namespace Game::Scripts::Vehicles {

// Declared for tuning; nothing uses them yet.
struct VehicleGear {
    int32_t rpmLow = 0;
    int32_t rpmHigh = 0;
    int32_t speedLow = 0;
    int32_t speedHigh = 0;
};

struct RuntimeVehicleStats {
    float enginePower = 0.0f;
    float brakeForce = 0.0f;
    float turnSpeed = 0.0f;
    float maxSpeed = 0.0f;
    float clearence = 0.0f;
    float handling = 0.0f;
};

}  // namespace Game::Scripts::Vehicles

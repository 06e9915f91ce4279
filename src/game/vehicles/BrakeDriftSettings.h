#pragma once

namespace Game::Scripts::Vehicles::Data {

// The vehicle data's form of the brake drift record; the motorcycle reads its own.
struct BrakeDriftSettings {
    float MaxDriftAngle = 0.0f;
    float DriftRecoverySpeed = 0.0f;
    float SpeedThreshold = 0.0f;
    float DriftIntensityFactor = 0.0f;
    float MinTurnFactor = 0.0f;
};

}  // namespace Game::Scripts::Vehicles::Data

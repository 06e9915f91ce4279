#pragma once

namespace Game::Scripts::Vehicles {

// Tuning of the drift model; only MaxAngle, LerpAngleSpeed and DriftScoreMultiplier are read.
struct DriftSettings {
    bool IsDriftEnable = false;
    float LeanAngleMultiplier = 0.0f;
    float MaxAngle = 0.0f;  // degrees
    float LerpAngleSpeed = 0.0f;
    float DriftScoreMultiplier = 0.0f;
    float TurnMultiplier = 0.0f;
    float SteerAngleInDrift = 0.0f;
    float TargetXRotation = 0.0f;
    float TargetYPosition = 0.0f;
};

}  // namespace Game::Scripts::Vehicles

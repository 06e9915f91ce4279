#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/VehicleSpeedometer.h"

namespace Game::Scripts::Vehicles {

// Two needles turned about their z axis: the speed over a full scale and the engine speed over the redline.
class VehicleSpeedometerAnalog : public VehicleSpeedometer {
public:
    // Editor fields.
    Engine::Ref<Engine::Transform> _speedArrow;
    float _minAngle = 0.0f;  // degrees
    float _maxAngle = 0.0f;
    float _maxSpeed = 250.0f;  // display units
    Engine::Ref<Engine::Transform> _rpmTransform;  // optional
    float _minAngleRPM = 0.0f;
    float _maxAngleRPM = 250.0f;
    float _maxRPM = 0.0f;  // authoring only: the needle spans the config's redline

    void Start() override;

protected:
    void UpdateSpeed(float speed) override;
    void UpdateRPM(float rpm) override;

private:
    float _redlineRPM = 0.0f;  // the config's; 0 without one
};

}  // namespace Game::Scripts::Vehicles

/*
 * Maps speed and engine speed onto needle angles by linear interpolation between two authored end
 * angles, clamped so that a needle stops at the ends of its dial. Start caches the redline, so a
 * config change after it is not picked up.
 */
#include "game/vehicles/VehicleSpeedometerAnalog.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/VehicleConfigBase.h"

namespace Game::Scripts::Vehicles {

void VehicleSpeedometerAnalog::Start() {
    IVehicle* vehicle = CurrentIVehicle();
    if (vehicle && vehicle->config()) _redlineRPM = vehicle->config()->redlineRPM();
}

void VehicleSpeedometerAnalog::UpdateSpeed(float speed) {
    if (!_speedArrow) return;
    float t = Engine::Mathf::Clamp01(speed / _maxSpeed);
    // With end angles of 0 and -180 and a full scale of 250, a speed of 125 gives t = 0.5 and -90
    // degrees.
    _speedArrow->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, _minAngle + (_maxAngle - _minAngle) * t));
}

void VehicleSpeedometerAnalog::UpdateRPM(float rpm) {
    if (!_rpmTransform) return;
    // The share of the redline itself: scaling by _maxRPM and back gives 0/0 for a dial left at 0.
    float t = _redlineRPM > 0.0f ? Engine::Mathf::Clamp01(rpm / _redlineRPM) : 0.0f;
    _rpmTransform->SetLocalRotation(
        Engine::Quaternion::Euler(0.0f, 0.0f, _minAngleRPM + (_maxAngleRPM - _minAngleRPM) * t));
}

}  // namespace Game::Scripts::Vehicles

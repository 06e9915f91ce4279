/*
 * Reads the vehicle found in Awake each frame and passes rounded speed and unrounded rpm to the
 * subclass's display; without a vehicle, nothing is sent.
 */
#include "game/vehicles/VehicleSpeedometer.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "game/vehicles/IVehicle.h"

namespace Game::Scripts::Vehicles {

void VehicleSpeedometer::Awake() { _vehicle = GetComponent<IVehicle>(); }

void VehicleSpeedometer::Update() {
    if (!_vehicle) return;
    float speed = _vehicle->speed();
    if (m_absoluteValue) speed = Engine::Mathf::Abs(speed);
    // 10 m/s becomes 36 for KPH; any other unit gives 22.37, rounded to 22.
    speed *= _selectedSpeedUnits == Common::SpeedUnits::KPH ? 3.6f : 2.237f;
    UpdateSpeed(Engine::Mathf::Round(speed));
    UpdateRPM(_vehicle->rpm());
}

}  // namespace Game::Scripts::Vehicles

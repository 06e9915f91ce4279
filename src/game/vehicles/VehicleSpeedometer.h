#pragma once
#include "engine/core/Behaviour.h"
#include "game/common/SpeedUnits.h"

namespace Game::Scripts::Vehicles {

class IVehicle;

// A dashboard on a vehicle: each frame hands its display the speed in whole display units and the engine speed.
class VehicleSpeedometer : public Engine::Behaviour {
public:
    // Editor fields.
    bool m_absoluteValue = true;  // convert negative values to positive
    Common::SpeedUnits _selectedSpeedUnits = Common::SpeedUnits::KPH;

    IVehicle* CurrentIVehicle() const { return _vehicle; }

    void Awake() override;
    void Update() override;

protected:
    virtual void UpdateSpeed(float speed) = 0;
    virtual void UpdateRPM(float rpm) = 0;

private:
    IVehicle* _vehicle = nullptr;  // on the same object
};

}  // namespace Game::Scripts::Vehicles

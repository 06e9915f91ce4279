#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "game/vehicles/VehicleLightType.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Game::Scripts::Vehicles {

class VehicleConfigBase;
class VehicleDescriptor;

// How the race, traffic, garage, online and debug code reach a vehicle. Extensions inherit it virtually, so a
// vehicle that implements several of them has one IVehicle.
class IVehicle {
public:
    virtual ~IVehicle() = default;

    virtual bool enabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual Engine::Transform* transform() const = 0;
    virtual Engine::GameObject* gameObject() const = 0;
    virtual VehicleConfigBase* config() const = 0;
    virtual VehicleDescriptor* descriptor() const = 0;
    virtual bool isGearShifting() const = 0;
    virtual int8_t currentGear() const = 0;
    virtual float rpm() const = 0;
    virtual float speed() const = 0;  // m/s along the vehicle's forward axis, signed
    virtual Engine::Vector3 extents() const = 0;
    virtual Engine::Vector3 extentsOffset() const = 0;
    virtual float gas() const = 0;
    virtual void SetGas(float value) = 0;
    virtual float brake() const = 0;
    virtual void SetBrake(float value) = 0;
    virtual float turn() const = 0;
    virtual void SetTurn(float value) = 0;
    virtual void Simulate(float deltaTime) = 0;
    virtual void ShiftGear(int8_t gear) = 0;
    virtual void EnableLightType(VehicleLightType type) = 0;
    virtual void DisableLightType(VehicleLightType type) = 0;
};

}  // namespace Game::Scripts::Vehicles

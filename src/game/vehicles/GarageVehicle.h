/*
 * Ties one vehicle to the paint, modification and customization configs set for it, and hands them
 * out through plain getters. The vehicle's own config is not stored here but asked from the
 * vehicle on each call.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/vehicles/Vehicle.h"

namespace Game::Scripts::Vehicles {

class VehicleCustomizationConfig;
class VehicleModificationConfig;
class VehiclePaintConfig;

// The garage's handle on one displayed bike.
class GarageVehicle : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Vehicle> m_vehicle;
    // The three configs are raw pointers that this class neither creates nor deletes; each stays
    // null until it is set, so callers must check.
    VehiclePaintConfig* m_paintConfig = nullptr;
    VehicleModificationConfig* m_modificationConfig = nullptr;
    VehicleCustomizationConfig* m_customizationConfig = nullptr;

    Vehicle* vehicle() const { return m_vehicle.Get(); }
    VehiclePaintConfig* paintConfig() const { return m_paintConfig; }
    VehicleModificationConfig* modificationConfig() const { return m_modificationConfig; }
    VehicleCustomizationConfig* customizationConfig() const { return m_customizationConfig; }
    // The vehicle's config; null without a vehicle.
    VehicleConfigBase* config() const {
        auto* v = m_vehicle.Get();
        return v ? v->config() : nullptr;
    }
};

}  // namespace Game::Scripts::Vehicles

/*
 * Holds the selected vehicle and map configs as plain pointers, null until set. It never deletes
 * them, so whoever supplies a config must keep it alive while it is selected.
 */
#pragma once
#include "game/maps/MapConfig.h"
#include "game/vehicles/VehicleConfigBase.h"

namespace Game::Scripts::Common {

class GameState {
public:
    Scripts::Vehicles::VehicleConfigBase* selectedVehicleConfig() const { return m_selectedVehicleConfig; }
    void SetSelectedVehicleConfig(Scripts::Vehicles::VehicleConfigBase* c) { m_selectedVehicleConfig = c; }
    Scripts::Maps::MapConfig* selectedMapConfig() const { return m_selectedMapConfig; }
    void SetSelectedMapConfig(Scripts::Maps::MapConfig* c) { m_selectedMapConfig = c; }
    // Leaves both selections as they are.
    void Dispose() {}

private:
    Scripts::Vehicles::VehicleConfigBase* m_selectedVehicleConfig = nullptr;
    Scripts::Maps::MapConfig* m_selectedMapConfig = nullptr;
};

}  // namespace Game::Scripts::Common

/*
 * Looks up a motorcycle's configuration by its saved name on every call, with an empty name
 * meaning no configuration.
 */
#include "game/assetsmanagement/MotorcycleData.h"

#include "engine/core/Resources.h"

namespace Game::Scripts::AssetsManagement {

Vehicles::VehicleConfigBase* MotorcycleData::Config() const {
    return ConfigName.empty() ? nullptr : Engine::Resources::Load<Vehicles::VehicleConfigBase>(ConfigName);
}

}  // namespace Game::Scripts::AssetsManagement

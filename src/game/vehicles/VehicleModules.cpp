/*
 * Judges a preview module by its sprite alone: an empty display name key passes, a null sprite
 * fails with a warning.
 */
#include "game/vehicles/VehicleModules.h"

#include "engine/io/Log.h"

namespace Game::Scripts::Vehicles {

bool VehiclePreviewModule::CheckValidity() {
    if (m_previewSprite) return true;
    Engine::Log::Warning("Preview sprite is not assigned on VehiclePreviewModule", this);
    return false;
}

}  // namespace Game::Scripts::Vehicles

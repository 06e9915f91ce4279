/*
 * Binds a module to the descriptor that lists it; the throw comes before any write, so a rejected
 * module keeps its former link. m_descriptor is set before LinkModules so that overrides can use
 * Descriptor().
 */
#include "game/vehicles/VehicleModule.h"

#include <stdexcept>

#include "game/vehicles/VehicleDescriptor.h"

namespace Game::Scripts::Vehicles {

void VehicleModule::Initialize(VehicleDescriptor& descriptor) {
    if (!descriptor.HasModule(this))
        throw std::logic_error("Could not link Vehicle Descriptor '" + descriptor.Name() + "' to the module '" +
                               Name() + "'. This module does not belong to this descriptor.");
    m_descriptor = &descriptor;
    LinkModules(descriptor);
}

}  // namespace Game::Scripts::Vehicles

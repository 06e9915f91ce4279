/*
 * Hashes requested and stored ids with the same function, so skins can be matched by comparing
 * integers.
 */
#include "game/vehicles/VehicleSkin.h"

#include "game/vehicles/StringId.h"

namespace Game::Scripts::Vehicles {

int32_t VehicleSkin::StringToId(std::string_view text) { return StringIdHash(text); }
void VehicleSkin::OnAfterDeserialize() { m_idHash = StringIdHash(m_id); }

}  // namespace Game::Scripts::Vehicles

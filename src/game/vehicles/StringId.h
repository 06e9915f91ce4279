#pragma once
#include <cstdint>
#include <string_view>

namespace Game::Scripts::Vehicles {

// The integer id of a string id: stable within a run (and across runs), compared only, never stored.
int32_t StringIdHash(std::string_view text);

}  // namespace Game::Scripts::Vehicles

/*
 * Hashes text byte by byte in unsigned arithmetic, where overflow wraps instead of being
 * undefined.
 */
#include "game/vehicles/StringId.h"

namespace Game::Scripts::Vehicles {

int32_t StringIdHash(std::string_view text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

}  // namespace Game::Scripts::Vehicles

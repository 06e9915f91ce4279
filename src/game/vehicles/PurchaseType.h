/*
 * Names the ways a vehicle can be obtained, with fixed 32-bit values.
 */
#pragma once
#include <cstdint>

namespace Game::Scripts::Vehicles {

enum class PurchaseType : int32_t {
    UnlockedByDefault = 0,
    ForVirtualCoins = 1,
    ForRewarded = 2,
    ForVirtCoinsAndRewarded = 3,
};

}  // namespace Game::Scripts::Vehicles

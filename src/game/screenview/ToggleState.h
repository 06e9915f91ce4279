/*
 * Numbers two resting and two in-between visibility states explicitly as 32-bit integers.
 */
#pragma once
#include <cstdint>

namespace Game {

enum class ToggleState : int32_t { Hidden = 0, Hiding = 1, Shown = 2, Showing = 3 };

}  // namespace Game

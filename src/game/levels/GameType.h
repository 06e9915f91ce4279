#pragma once
#include <cstdint>

namespace Game::Scripts::Levels {

// The online game types, also carried in the room parameters.
enum class GameType : int32_t { None = 0, OneDeadGoOut = 1, Infinite = 2 };

}  // namespace Game::Scripts::Levels

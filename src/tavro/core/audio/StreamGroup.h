#pragma once
#include <cstdint>

namespace Tavro {

// The game's audio groups, at the engine's group indices.
enum class StreamGroup : int32_t {
    FX = 0,
    VOICE = 1,
    MUSIC = 2,
};

}  // namespace Tavro

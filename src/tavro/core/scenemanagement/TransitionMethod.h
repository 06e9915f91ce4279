/*
 * Fixes the integer values of the named transition methods.
 */
#pragma once
#include <cstdint>

namespace Tavro::SceneManagement {

enum class TransitionMethod : int32_t {
    Default = 0,
    Tween = 1,
    None = 2,
};

}  // namespace Tavro::SceneManagement

#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace Engine {

// One definition of a named axis; a name may have several (keys and a joystick), and the one with the
// largest magnitude wins.
struct InputAxis {
    enum class Kind { Keys, Mouse, Joystick };
    std::string_view name;
    Kind kind = Kind::Keys;
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    float gravity = 0.0f;      // units per second back to 0 when no key is held
    float dead = 0.0f;         // magnitudes below this read 0
    float sensitivity = 1.0f;  // units per second towards the target (keys); a scale (mouse, joystick)
    bool snap = false;         // jump to 0 first when the opposite direction is pressed
    bool invert = false;
    int32_t axis = 0;          // mouse: 0 x, 1 y, 2 wheel; joystick: the axis index
};

std::span<const InputAxis> DefaultInputAxes();

}  // namespace Engine

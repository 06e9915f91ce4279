/*
 * Builds the default axis definitions at compile time and hands them out as a read-only view.
 * Small builder functions fill in the fields each kind of axis uses and leave the rest at the
 * InputAxis defaults. The same name can fill several rows, so a lookup by name has to go through
 * the whole table rather than stop at the first match.
 */
#include "engine/input/InputAxes.h"

#include <array>

namespace Engine {
namespace {

constexpr InputAxis Keys(std::string_view name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos,
                         float gravity, float sensitivity, bool snap) {
    InputAxis a;
    a.name = name;
    a.negative = neg;
    a.positive = pos;
    a.altNegative = altNeg;
    a.altPositive = altPos;
    a.gravity = gravity;
    a.dead = 0.001f;
    a.sensitivity = sensitivity;
    a.snap = snap;
    return a;
}

// A button is a key axis without a negative side, so it runs from 0 to 1. At 1000 units per second
// the full value is reached in a millisecond, which leaves no visible ramp.
constexpr InputAxis Button(std::string_view name, KeyCode pos, KeyCode altPos) {
    return Keys(name, KeyCode::None, pos, KeyCode::None, altPos, 1000.0f, 1000.0f, false);
}

constexpr InputAxis Mouse(std::string_view name, int32_t axis) {
    InputAxis a;
    a.name = name;
    a.kind = InputAxis::Kind::Mouse;
    a.sensitivity = 0.1f;
    a.axis = axis;
    return a;
}

// With a dead zone of 0.19, a stick resting at 0.1 reads 0.
constexpr InputAxis Joystick(std::string_view name, int32_t axis, bool invert) {
    InputAxis a;
    a.name = name;
    a.kind = InputAxis::Kind::Joystick;
    a.dead = 0.19f;
    a.invert = invert;
    a.axis = axis;
    return a;
}

// A row holds two positive keys at most, so Submit takes two rows to cover its four.
constexpr std::array kAxes = {
    Keys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D, 3.0f, 3.0f, true),
    Keys("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W, 3.0f, 3.0f, true),
    Button("Fire1", KeyCode::LeftControl, KeyCode::Mouse0),
    Button("Fire2", KeyCode::LeftAlt, KeyCode::Mouse1),
    Button("Fire3", KeyCode::LeftShift, KeyCode::Mouse2),
    Button("Jump", KeyCode::Space, KeyCode::None),
    Mouse("Mouse X", 0),
    Mouse("Mouse Y", 1),
    Mouse("Mouse ScrollWheel", 2),
    Joystick("Horizontal", 0, false),
    Joystick("Vertical", 1, true),  // controllers report down as positive
    Button("Fire1", KeyCode::JoystickButton0, KeyCode::None),
    Button("Fire2", KeyCode::JoystickButton1, KeyCode::None),
    Button("Fire3", KeyCode::JoystickButton2, KeyCode::None),
    Button("Jump", KeyCode::JoystickButton3, KeyCode::None),
    Button("Submit", KeyCode::Return, KeyCode::JoystickButton0),
    Button("Submit", KeyCode::KeypadEnter, KeyCode::Space),
    Button("Cancel", KeyCode::Escape, KeyCode::JoystickButton1),
};

}  // namespace

std::span<const InputAxis> DefaultInputAxes() { return kAxes; }

}  // namespace Engine

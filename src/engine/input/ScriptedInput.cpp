/*
 * Posts each scripted action as one InputEvent: its type says what happened, a number names the
 * key, finger or axis, and a vector carries a position, delta or reading. Mouse buttons have no
 * event type here; they travel as key events. Touch support and mouse presence are not events but
 * go straight to their own setters.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/InputInternal.h"
#include "engine/io/Log.h"

namespace Engine {
namespace {

using InputInternal::InputEvent;

using InputInternal::Post;

// Relies on the mouse buttons having consecutive key codes: button 2 becomes Mouse0 + 2. It checks
// no range, so callers ask ValidButton first.
int32_t MouseCode(int32_t button) { return static_cast<int32_t>(KeyCode::Mouse0) + button; }

// Accepts 0 to 6; for 7 or -1 it logs an error and the caller posts nothing, as the sum would
// otherwise name some unrelated key code.
bool ValidButton(int32_t button) {
    if (button >= 0 && button <= 6) return true;
    Log::Error("ScriptedInput: mouse button " + std::to_string(button) + " does not exist; ignored");
    return false;
}

}  // namespace

void ScriptedInput::PressKey(KeyCode key) { Post(InputEvent::Type::KeyDown, static_cast<int32_t>(key)); }
void ScriptedInput::ReleaseKey(KeyCode key) { Post(InputEvent::Type::KeyUp, static_cast<int32_t>(key)); }
void ScriptedInput::PressBack() { PressKey(KeyCode::Escape); }
void ScriptedInput::ReleaseBack() { ReleaseKey(KeyCode::Escape); }

void ScriptedInput::PressMouseButton(int32_t button) {
    if (ValidButton(button)) Post(InputEvent::Type::KeyDown, MouseCode(button));
}
void ScriptedInput::ReleaseMouseButton(int32_t button) {
    if (ValidButton(button)) Post(InputEvent::Type::KeyUp, MouseCode(button));
}
void ScriptedInput::MoveMouse(Vector2 position) { Post(InputEvent::Type::MouseMove, 0, position); }
void ScriptedInput::Scroll(Vector2 delta) { Post(InputEvent::Type::Scroll, 0, delta); }

void ScriptedInput::BeginTouch(int32_t fingerId, Vector2 position) {
    Post(InputEvent::Type::TouchBegin, fingerId, position);
}
void ScriptedInput::MoveTouch(int32_t fingerId, Vector2 position) {
    Post(InputEvent::Type::TouchMove, fingerId, position);
}
// Ending or cancelling a touch names only the finger and sends no position.
void ScriptedInput::EndTouch(int32_t fingerId) { Post(InputEvent::Type::TouchEnd, fingerId); }
void ScriptedInput::CancelTouch(int32_t fingerId) { Post(InputEvent::Type::TouchCancel, fingerId); }

void ScriptedInput::SetAcceleration(Vector3 g) { Post(InputEvent::Type::Acceleration, 0, g); }
// The rotation has its own field in the event, so the event is filled by hand here.
void ScriptedInput::SetAttitude(Quaternion attitude) {
    InputEvent e;
    e.type = InputEvent::Type::Attitude;
    e.rotation = attitude;
    InputInternal::Post(e);
}
void ScriptedInput::SetRotationRate(Vector3 radiansPerSecond) {
    Post(InputEvent::Type::RotationRate, 0, radiansPerSecond);
}
// The axis index goes in the number and the value in x, unclamped; y and z stay zero.
void ScriptedInput::SetJoystickAxis(int32_t axis, float value) {
    Post(InputEvent::Type::JoystickAxis, axis, Vector3(value, 0.0f, 0.0f));
}

void ScriptedInput::SetTouchSupported(bool supported) { InputInternal::SetTouchSupported(supported); }
void ScriptedInput::SetMousePresent(bool present) { InputInternal::SetMousePresent(present); }

}  // namespace Engine

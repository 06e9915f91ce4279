#pragma once
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// The headless input backend: tests and the headless runner act as the device. Each call is an event of
// the current moment; it shows in Input from the next frame on, as a device's would. Positions are in
// pixels from the bottom-left corner.
class ScriptedInput {
public:
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // The device back key: it reads as Escape.
    static void PressBack();
    static void ReleaseBack();

    static void PressMouseButton(int32_t button);  // 0 primary, 1 secondary, 2 middle
    static void ReleaseMouseButton(int32_t button);
    static void MoveMouse(Vector2 position);
    static void Scroll(Vector2 delta);  // wheel steps, y up

    static void BeginTouch(int32_t fingerId, Vector2 position);
    static void MoveTouch(int32_t fingerId, Vector2 position);
    static void EndTouch(int32_t fingerId);
    static void CancelTouch(int32_t fingerId);

    static void SetAcceleration(Vector3 g);
    static void SetAttitude(Quaternion attitude);
    static void SetRotationRate(Vector3 radiansPerSecond);
    static void SetJoystickAxis(int32_t axis, float value);  // -1..1; joystick buttons are keys

    // Device facts, at once.
    static void SetTouchSupported(bool supported);
    static void SetMousePresent(bool present);
};

}  // namespace Engine

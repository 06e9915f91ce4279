#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// Positions are in pixels from the bottom-left corner of the screen.
struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;  // since the last frame
    float deltaTime = 0.0f; // seconds between the last two position reports
    int32_t tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
};

// The device's rotation sensor. Reads identity and zero while disabled (the default).
class Gyroscope {
public:
    bool Enabled() const;
    void SetEnabled(bool enabled);
    Quaternion Attitude() const;
    Vector3 RotationRate() const;  // radians per second around the device's axes
};

// The device's input as the frame sees it. A backend (the scripted one, or SDL2 once a window exists) posts
// events; they are applied at the start of the next frame, so every "this frame" question compares that
// frame's state with the one before.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool AnyKey();                 // any key, mouse or joystick button held
    static bool AnyKeyDown();

    // Buttons 0 (primary), 1 (secondary), 2 (middle); others read false.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static Vector3 MousePosition();     // pixels from the bottom-left corner, z = 0
    static Vector2 MouseScrollDelta();  // wheel steps this frame, y up
    static bool MousePresent();         // a desktop has a mouse until a backend says otherwise

    static int32_t TouchCount();
    static Touch GetTouch(int32_t index);
    static bool TouchSupported();  // a mobile platform, or a backend has seen a touch screen
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);  // when off, fingers beyond the first are ignored
    // The first finger also moves the mouse and holds button 0 (on by default).
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);
    // Sets the touch list as given; frames leave it as it is until it is replaced or a backend posts a touch.
    static void SetTouches(std::vector<Touch> touches);
    // How many times the touch list was read (a test probe for caching readers).
    static int64_t TouchReads();

    // Gravity's pull in g along the device's axes (x right, y up the screen, z out of the screen towards
    // the viewer): a phone lying face up reads (0, 0, -1); tilted right, x grows.
    static Vector3 Acceleration();
    static Gyroscope& Gyro();

    // Named axes and buttons from the default table ("Horizontal", "Vertical", "Mouse X", "Mouse Y",
    // "Mouse ScrollWheel", "Fire1".."Fire3", "Jump", "Submit", "Cancel"). An unknown name logs an error once
    // and reads 0 / false.
    static float GetAxis(std::string_view name);     // smoothed by the axis's gravity and sensitivity
    static float GetAxisRaw(std::string_view name);  // -1, 0 or 1 for keys; unsmoothed deltas for the mouse
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static void ResetForTests();
};

}  // namespace Engine

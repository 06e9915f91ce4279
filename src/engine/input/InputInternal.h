#pragma once
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// What only the engine and the input backends call.
namespace Engine::InputInternal {

struct InputEvent {
    enum class Type {
        KeyDown,       // code: KeyCode (mouse buttons are Mouse0..)
        KeyUp,
        MouseMove,     // value: position
        Scroll,        // value: wheel steps
        TouchBegin,    // code: finger id, value: position
        TouchMove,
        TouchEnd,
        TouchCancel,
        Acceleration,  // value: g
        RotationRate,  // value: radians per second
        Attitude,      // rotation
        JoystickAxis,  // code: axis index, value.x: -1..1
    };
    Type type = Type::KeyDown;
    int32_t code = 0;
    Vector3 value;
    Quaternion rotation;
};

constexpr int32_t kJoystickAxisCount = 10;

// Queued for the start of the next frame.
void Post(const InputEvent& event);
inline void Post(InputEvent::Type type, int32_t code, Vector3 value = {}) {
    InputEvent e;
    e.type = type;
    e.code = code;
    e.value = value;
    Post(e);
}
void SetTouchSupported(bool supported);
void SetMousePresent(bool present);

// Applies the queued events: called by Application::Step once per frame, after time advanced.
void BeginFrame();

}  // namespace Engine::InputInternal

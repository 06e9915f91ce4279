/*
 * Translates SDL events into the engine's own input events and posts them to the queue that the
 * next frame applies. HandleEvent picks the case by event type and maps SDL's codes through the
 * lookup functions, dropping those that have no counterpart. Fingers pass through fingers_, the
 * shared list that pairs SDL's ids with small engine ids. On a mobile platform where no touch
 * screen has reported yet, the primary mouse button adds a finger to the same list. OpenSensors
 * has to run before sensor updates can arrive, and TiltFromAxes stands in when it found no
 * accelerometer.
 */
#include "engine/input/SDL2InputBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/input/InputInternal.h"
#include "engine/input/KeyCode.h"

namespace Engine {
namespace {

using InputInternal::InputEvent;

using InputInternal::Post;

// Keys outside ASCII, whose SDL codes are too large to cast. Return, Escape, Tab, Backspace and
// Delete lie below 128 and so need no row here.
constexpr std::pair<SDL_Keycode, KeyCode> kKeys[] = {
    {SDLK_AC_BACK, KeyCode::Escape},  // the device back key
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_F13, KeyCode::F13},
    {SDLK_F14, KeyCode::F14},
    {SDLK_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RGUI, KeyCode::RightCommand},
    {SDLK_LGUI, KeyCode::LeftCommand},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_CLEAR, KeyCode::Clear},
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
};

KeyCode ToKeyCode(SDL_Keycode sym) {
    // Below 128 SDL's key codes are ASCII, as ours are.
    if (sym > 0 && sym < 128) return static_cast<KeyCode>(sym);
    for (const auto& [sdl, key] : kKeys)
        if (sdl == sym) return key;
    return KeyCode::None;
}

// SDL counts the middle button as 2 and the right one as 3, the reverse of the engine's order, so
// the number can't simply be shifted down by one.
int32_t ToMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// The results are offsets from KeyCode::JoystickButton0. SDL's own order differs, with the left
// shoulder at 9 there and 4 here, and the D-pad and guide button give -1.
int32_t ToJoystickButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        default: return -1;
    }
}

int32_t ToJoystickAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return 0;
        case SDL_CONTROLLER_AXIS_LEFTY: return 1;
        case SDL_CONTROLLER_AXIS_RIGHTX: return 3;
        case SDL_CONTROLLER_AXIS_RIGHTY: return 4;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return 8;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return 9;
        default: return -1;
    }
}

// SDL's window pixels have their origin at the top-left.
Vector2 FromWindow(int32_t x, int32_t y) {
    // With a height of 1080, y 0 becomes 1079 and y 1079 becomes 0.
    return {static_cast<float>(x), static_cast<float>(Platform::ScreenHeight() - 1 - y)};
}

// SDL gives finger positions as 0 to 1 from the top-left: on a 1920 by 1080 screen, (0.5, 0.25)
// becomes (960, 810).
Vector2 FromNormalized(float x, float y) {
    return {x * static_cast<float>(Platform::ScreenWidth()), (1.0f - y) * static_cast<float>(Platform::ScreenHeight())};
}

void MouseSeen() { InputInternal::SetMousePresent(true); }

}  // namespace

SDL2InputBackend::~SDL2InputBackend() {
    for (auto* c : controllers_) SDL_GameControllerClose(c);
    for (auto* s : sensors_) SDL_SensorClose(s);
}

void SDL2InputBackend::OpenSensors() {
    // Without the sensor subsystem the list stays empty, and TiltFromAxes supplies the tilt.
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        SDL_SensorType type = SDL_SensorGetDeviceType(i);
        if (type != SDL_SENSOR_ACCEL && type != SDL_SENSOR_GYRO) continue;
        if (auto* s = SDL_SensorOpen(i)) sensors_.push_back(s);
    }
}

bool SDL2InputBackend::HasAccelerometer() const {
    return std::any_of(sensors_.begin(), sensors_.end(),
                       [](SDL_Sensor* s) { return SDL_SensorGetType(s) == SDL_SENSOR_ACCEL; });
}

void SDL2InputBackend::TiltFromAxes() {
    if (HasAccelerometer()) return;
    // The clamp keeps 1 - h * h from going negative, which would make the square root NaN.
    const float h = std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
    // An unchanged tilt posts nothing, so this can run every frame without filling the queue.
    if (h == tilt_) return;
    tilt_ = h;
    // The vector keeps length 1, as gravity does for a device held upright and rolled sideways: h
    // 0.6 gives (0.6, -0.8, 0) and h 0 gives (0, -1, 0).
    Post(InputEvent::Type::Acceleration, 0, Vector3(h, -std::sqrt(1.0f - h * h), 0.0f));
}

// The result says whether the event type is one dealt with here, so a key repeat or an unmapped
// button still answers true though nothing is posted.
bool SDL2InputBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL sends further key-down events while a key is held; only the first is a press.
            if (event.key.repeat) return true;
            KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::None) return true;
            Post(event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                 static_cast<int32_t>(key));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // touches simulate the mouse themselves
            MouseSeen();
            Post(InputEvent::Type::MouseMove, 0, FromWindow(event.motion.x, event.motion.y));
            // Does nothing unless a press has made the mouse a finger, so plain hovering posts no
            // touch.
            MouseAsFinger(SDL_FINGERMOTION, FromWindow(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            MouseSeen();
            int32_t button = ToMouseButton(event.button.button);
            if (button < 0) return true;
            // The position goes first so that the press is applied where the click happened, even
            // without a motion event before it.
            Post(InputEvent::Type::MouseMove, 0, FromWindow(event.button.x, event.button.y));
            Post(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                 static_cast<int32_t>(KeyCode::Mouse0) + button);
            if (button == 0)
                MouseAsFinger(event.type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN : SDL_FINGERUP,
                              FromWindow(event.button.x, event.button.y));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // A flipped wheel reports its values with the opposite sign, so a step of 1 comes in
            // as -1 and is turned back.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Post(InputEvent::Type::Scroll, 0, Vector2(event.wheel.preciseX * flip, event.wheel.preciseY * flip));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(event.tfinger, event.type);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int32_t button = ToJoystickButton(event.cbutton.button);
            if (button < 0) return true;
            Post(event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                 static_cast<int32_t>(KeyCode::JoystickButton0) + button);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int32_t axis = ToJoystickAxis(event.caxis.axis);
            if (axis < 0) return true;
            // The range is lopsided: -32768 / 32767 falls just below -1, and the max brings it
            // back.
            float v = std::max(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f);
            Post(InputEvent::Type::JoystickAxis, axis, Vector3(v, 0.0f, 0.0f));
            return true;
        }
        // Here which is a device index, while in the removal event it is an instance id, hence the
        // different lookup there.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                if (auto* c = SDL_GameControllerOpen(event.cdevice.which)) controllers_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto* c = SDL_GameControllerFromInstanceID(event.cdevice.which);
            // Closing depends on the erase count, so only a controller opened here is closed.
            if (c && std::erase(controllers_, c) > 0) SDL_GameControllerClose(c);
            return true;
        }
        case SDL_SENSORUPDATE:
            HandleSensor(event.sensor);
            return true;
        default:
            return false;
    }
}

// The pointer leads into fingers_, so adding or erasing a finger invalidates it.
SDL2InputBackend::Finger* SDL2InputBackend::FindFinger(SDL_FingerID id) {
    for (auto& f : fingers_)
        if (f.sdlId == id) return &f;
    return nullptr;
}

// Fingers are numbered from 0 by the lowest id free, as phones number them.
int32_t SDL2InputBackend::FreeFingerId() const {
    // With ids 0 and 2 in use this gives 1.
    int32_t id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.fingerId == id; })) ++id;
    return id;
}

bool SDL2InputBackend::HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse simulating a touch
    InputInternal::SetTouchSupported(true);
    // A real touch screen switches off new mouse fingers from here on, as MouseAsFinger checks
    // this flag.
    touchScreenSeen_ = true;
    Vector2 position = FromNormalized(e.x, e.y);
    Finger* f = FindFinger(e.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (f) return true;
        int32_t id = FreeFingerId();
        fingers_.push_back({e.fingerId, id, position});
        Post(InputEvent::Type::TouchBegin, id, position);
        return true;
    }
    if (!f) return true;
    // Copied now because the erase below leaves f dangling.
    int32_t id = f->fingerId;
    // The lifting event takes this path too, so a last change of position is posted before the
    // end.
    if (position != f->position) {
        f->position = position;
        Post(InputEvent::Type::TouchMove, id, position);
    }
    if (type == SDL_FINGERUP) {
        std::erase_if(fingers_, [&](const Finger& x) { return x.sdlId == e.fingerId; });
        Post(InputEvent::Type::TouchEnd, id);
    }
    return true;
}

void SDL2InputBackend::MouseAsFinger(Uint32 type, Vector2 position) {
    if (type == SDL_FINGERDOWN) {
        if (mouseFinger_ >= 0 || touchScreenSeen_ || !Platform::IsMobile()) return;
        mouseFinger_ = FreeFingerId();
        // Sharing the list with real fingers lets FreeFingerId keep the ids apart.
        fingers_.push_back({-1, mouseFinger_, position});  // no SDL finger has a negative id
        Post(InputEvent::Type::TouchBegin, mouseFinger_, position);
        return;
    }
    if (mouseFinger_ < 0) return;
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.fingerId == mouseFinger_; });
    ENGINE_ASSERT(it != fingers_.end(), "the mouse's finger is listed while the button is held");
    if (it == fingers_.end()) return;
    if (position != it->position) {
        it->position = position;
        Post(InputEvent::Type::TouchMove, mouseFinger_, position);
    }
    if (type == SDL_FINGERUP) {
        Post(InputEvent::Type::TouchEnd, mouseFinger_);
        fingers_.erase(it);
        mouseFinger_ = -1;
    }
}

void SDL2InputBackend::HandleSensor(const SDL_SensorEvent& e) {
    SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.which);
    if (!sensor) return;
    Vector3 v(e.data[0], e.data[1], e.data[2]);
    // A phone lying still face up has SDL report about +9.8 on z; the scale turns that into -1.
    switch (SDL_SensorGetType(sensor)) {
        // SDL reports the reaction to gravity in m/s^2; the engine reports gravity's pull in g.
        case SDL_SENSOR_ACCEL: Post(InputEvent::Type::Acceleration, 0, v * (-1.0f / SDL_STANDARD_GRAVITY)); break;
        // PENDING(GyroAttitude): SDL reports rates only; the attitude stays what a backend last set.
        case SDL_SENSOR_GYRO: Post(InputEvent::Type::RotationRate, 0, v); break;
        default: break;
    }
}

}  // namespace Engine

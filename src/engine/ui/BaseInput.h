#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace Engine {

// One key press as text entry sees it: typed text, or a control key.
struct KeyEvent {
    enum class Key : int32_t {
        None = 0,
        Backspace = 1,
        Delete = 2,
        LeftArrow = 3,
        RightArrow = 4,
        Home = 5,
        End = 6,
        Return = 7,
        KeypadEnter = 8,
        Escape = 9,
        Tab = 10,
    };
    Key key = Key::None;
    std::string text;  // UTF-8, for a typed character
    bool ctrl = false;
    bool shift = false;
};

// What the UI input module reads of the device. The default reads Engine::Input; tests and scripted runs put
// a derived one on the module's object (or set it as the module's override).
class BaseInput : public Component {
public:
    BaseInput() = default;

    virtual int32_t touchCount() const { return Input::TouchCount(); }
    virtual Touch GetTouch(int32_t index) const { return Input::GetTouch(index); }
    virtual bool touchSupported() const { return true; }

    virtual bool mousePresent() const { return Input::MousePresent(); }
    virtual Vector2 mousePosition() const {
        Vector3 p = Input::MousePosition();
        return {p.x, p.y};
    }
    virtual Vector2 mouseScrollDelta() const { return Input::MouseScrollDelta(); }
    // Buttons 0 left, 1 right, 2 middle: held, went down this frame, went up this frame.
    virtual bool GetMouseButton(int32_t button) const { return Input::GetMouseButton(button); }
    virtual bool GetMouseButtonDown(int32_t button) const { return Input::GetMouseButtonDown(button); }
    virtual bool GetMouseButtonUp(int32_t button) const { return Input::GetMouseButtonUp(button); }

    // Named axes and buttons ("Horizontal", "Vertical", "Submit", "Cancel").
    virtual float GetAxisRaw(const std::string& axisName) const { return Input::GetAxisRaw(axisName); }
    virtual bool GetButtonDown(const std::string& buttonName) const { return Input::GetButtonDown(buttonName); }

    // Takes the next key press typed this frame for text entry; false when there is none.
    // PENDING(TextInput): the input layer has no typed-text queue yet.
    virtual bool PollKeyEvent(KeyEvent& /*out*/) { return false; }
};

}  // namespace Engine

#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace Engine {

// What every UI event carries.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    // A handler that used the event stops it from reaching further handlers.
    bool Used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

// One pointer's event: the mouse has negative ids (-1 left, -2 right, -3 middle), touches their finger id.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };

    int32_t pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;       // screen pixels
    Vector2 delta;          // since the last event
    Vector2 pressPosition;  // where the press began
    int32_t clickCount = 0;
    bool dragging = false;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
};

}  // namespace Engine

#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class BaseRaycaster;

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

// One hit of a pointer ray on a UI object.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0f;
    int32_t index = 0;         // place in the unsorted hit list
    int32_t depth = 0;         // draw order inside its canvas: higher is on top
    int32_t sortingOrder = 0;  // of the canvas that sorts it
    int32_t canvasRank = 0;    // place of that canvas among the sorted canvases: higher is on top
    Vector3 worldPosition;
    Vector2 screenPosition;

    bool IsValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult{}; }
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
    Vector2 scrollDelta;
    float clickTime = 0.0f;  // unscaled seconds of the last press
    int32_t clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the press (down handler, else click handler)
    Ref<GameObject> lastPress;        // the previous press target, for click counting
    Ref<GameObject> rawPointerPress;  // the object under the pointer at the press, handler or not
    Ref<GameObject> pointerClick;     // the click handler found at the press
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // the entered object and its ancestors that took the enter

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }
};

enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// A keyboard or pad navigation step.
class AxisEventData : public BaseEventData {
public:
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace Engine

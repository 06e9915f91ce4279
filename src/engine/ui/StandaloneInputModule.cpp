#include "engine/ui/StandaloneInputModule.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace Engine {
namespace {
constexpr float kDoubleClickSeconds = 0.3f;
constexpr float kMoveDeadZone = 0.6f;

GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->Parent())
        for (GameObject* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

bool ShouldStartDrag(const PointerEventData& data, float threshold) {
    return !data.useDragThreshold || (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold;
}

MoveDirection DetermineMoveDirection(const Vector2& v, float deadZone) {
    if (v.SqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}
}  // namespace

BaseInput* BaseInputModule::input() {
    if (inputOverride_) return inputOverride_.Get();
    auto* found = GetComponent<BaseInput>();
    return found ? found : gameObject()->AddComponent<BaseInput>();
}

void BaseInputModule::SetInputOverride(BaseInput* in) { inputOverride_ = in; }

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (auto& r : results)
        if (r.gameObject) return r;
    return {};
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    if (!newEnterTarget || !data.pointerEnter) {
        auto hovered = std::move(data.hovered);
        data.hovered.clear();
        for (auto& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), data);
        if (!newEnterTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnterTarget) return;
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.Get(), newEnterTarget);
    for (GameObject* go = data.pointerEnter.Get(); go && go != commonRoot; go = go->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(go, data);
        std::erase_if(data.hovered, [go](const Ref<GameObject>& h) { return h.Get() == go; });
    }
    data.pointerEnter = newEnterTarget;
    for (GameObject* go = newEnterTarget; go && go != commonRoot; go = go->Parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(go, data);
        data.hovered.emplace_back(go);
    }
}

PointerEventData& StandaloneInputModule::GetPointerData(int32_t id, bool& created) {
    auto& slot = pointers_[id];
    created = !slot;
    if (created) {
        slot = std::make_unique<PointerEventData>();
        slot->pointerId = id;
    }
    return *slot;
}

const PointerEventData* StandaloneInputModule::GetLastPointerEventData(int32_t pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

bool StandaloneInputModule::IsPointerOverGameObject(int32_t pointerId) const {
    const PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter;
}

void StandaloneInputModule::DeactivateModule() {
    for (auto& [id, data] : pointers_) HandlePointerExitAndEnter(*data, nullptr);
    pointers_.clear();
    if (EventSystem* system = eventSystem()) system->SetSelectedGameObject(nullptr);
}

void StandaloneInputModule::Process() {
    EventSystem* system = eventSystem();
    if (!system) return;
    bool used = SendUpdateEventToSelectedObject();
    if (system->sendNavigationEvents()) {
        if (!used) used = SendMoveEventToSelectedObject();
        if (!used) SendSubmitEventToSelectedObject();
    }
    if (!ProcessTouchEvents() && input()->mousePresent()) ProcessMouseEvent();
}

bool StandaloneInputModule::ProcessTouchEvents() {
    BaseInput* in = input();
    int32_t count = in->touchCount();
    EventSystem* system = eventSystem();
    for (int32_t i = 0; i < count; ++i) {
        Touch touch = in->GetTouch(i);
        bool created = false;
        PointerEventData& data = GetPointerData(touch.fingerId, created);
        data.Reset();
        bool pressed = created || touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (created) data.position = touch.position;
        data.delta = pressed ? Vector2::Zero() : touch.position - data.position;
        data.position = touch.position;
        data.button = PointerEventData::InputButton::Left;
        if (touch.phase == TouchPhase::Canceled) {
            data.pointerCurrentRaycast.Clear();
        } else {
            system->RaycastAll(data, raycastResultCache_);
            data.pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
            raycastResultCache_.clear();
        }
        ProcessPress(data, pressed, released, true);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            pointers_.erase(touch.fingerId);
        }
    }
    return count > 0;
}

void StandaloneInputModule::ProcessMouseEvent() {
    BaseInput* in = input();
    EventSystem* system = eventSystem();
    bool created = false;
    PointerEventData& left = GetPointerData(kMouseLeftId, created);
    left.Reset();
    Vector2 position = in->mousePosition();
    if (created) left.position = position;
    left.delta = position - left.position;
    left.position = position;
    left.scrollDelta = in->mouseScrollDelta();
    left.button = PointerEventData::InputButton::Left;
    system->RaycastAll(left, raycastResultCache_);
    left.pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
    raycastResultCache_.clear();

    const int32_t ids[3] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
    for (int32_t b = 1; b < 3; ++b) {
        PointerEventData& other = GetPointerData(ids[b], created);
        other.Reset();
        other.position = left.position;
        other.delta = left.delta;
        other.scrollDelta = left.scrollDelta;
        other.pointerCurrentRaycast = left.pointerCurrentRaycast;
        other.pointerEnter = left.pointerEnter;
        other.button = static_cast<PointerEventData::InputButton>(b);
    }
    for (int32_t b = 0; b < 3; ++b) {
        PointerEventData& data = *pointers_[ids[b]];
        ProcessPress(data, in->GetMouseButtonDown(b), in->GetMouseButtonUp(b), false);
        if (b == 0) ProcessMove(data);
        ProcessDrag(data);
    }
    if (left.IsScrolling()) {
        GameObject* over = left.pointerCurrentRaycast.gameObject.Get();
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, left);
    }
}

void StandaloneInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    EventSystem* system = eventSystem();
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (system && selectHandler != system->currentSelectedGameObject()) system->SetSelectedGameObject(nullptr, &data);
}

void StandaloneInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::Zero();
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOverGo, data);
        if (touch && data.pointerEnter.Get() != currentOverGo) HandlePointerExitAndEnter(data, currentOverGo);

        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(currentOverGo, data);
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        if (!newPressed) newPressed = newClick;
        float now = Time::UnscaledTime();
        if (newPressed && newPressed == data.lastPress.Get())
            data.clickCount = now - data.clickTime < kDoubleClickSeconds ? data.clickCount + 1 : 1;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = newPressed;
        data.lastPress = newPressed;
        data.rawPointerPress = currentOverGo;
        data.pointerClick = newClick;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (data.pointerDrag) ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), data);
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        if (data.pointerClick && data.pointerClick.Get() == clickHandler && data.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, data);
        if (data.pointerDrag && data.dragging) ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, data);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        data.pointerClick = nullptr;
        if (data.pointerDrag && data.dragging) ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), data);
        data.dragging = false;
        data.pointerDrag = nullptr;
        if (touch) {
            // A lifted finger hovers nothing.
            HandlePointerExitAndEnter(data, nullptr);
        } else if (currentOverGo != data.pointerEnter.Get()) {
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, currentOverGo);
        }
    }
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    EventSystem* system = eventSystem();
    float threshold = system ? static_cast<float>(system->pixelDragThreshold()) : 0.0f;
    if (!data.dragging && ShouldStartDrag(data, threshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), data);
        data.dragging = true;
    }
    if (!data.dragging) return;
    if (data.pointerPress.Get() != data.pointerDrag.Get()) {
        // The drag takes the pointer over: the press ends without a click.
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data);
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* system = eventSystem();
    GameObject* selected = system ? system->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseEventData data;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data);
    return data.Used();
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    BaseInput* in = input();
    Vector2 move{in->GetAxisRaw(horizontalAxis), in->GetAxisRaw(verticalAxis)};
    if (in->GetButtonDown(horizontalAxis) && move.x != 0.0f) move.x = move.x < 0.0f ? -1.0f : 1.0f;
    if (in->GetButtonDown(verticalAxis) && move.y != 0.0f) move.y = move.y < 0.0f ? -1.0f : 1.0f;
    if (Mathf::Approximately(move.x, 0.0f) && Mathf::Approximately(move.y, 0.0f)) {
        consecutiveMoveCount_ = 0;
        return false;
    }
    float now = Time::UnscaledTime();
    bool similarDir = Vector2::Dot(move, lastMoveVector_) > 0.0f;
    if (similarDir && consecutiveMoveCount_ == 1) {
        if (now <= prevActionTime_ + repeatDelay) return false;
    } else if (consecutiveMoveCount_ > 0 && now <= prevActionTime_ + 1.0f / inputActionsPerSecond) {
        return false;
    }
    AxisEventData data;
    data.moveVector = move;
    data.moveDir = DetermineMoveDirection(move, kMoveDeadZone);
    if (data.moveDir == MoveDirection::None) {
        consecutiveMoveCount_ = 0;
        return false;
    }
    EventSystem* system = eventSystem();
    ExecuteEvents::Execute<IMoveHandler>(system ? system->currentSelectedGameObject() : nullptr, data);
    if (!similarDir) consecutiveMoveCount_ = 0;
    ++consecutiveMoveCount_;
    prevActionTime_ = now;
    lastMoveVector_ = move;
    return data.Used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* system = eventSystem();
    GameObject* selected = system ? system->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseInput* in = input();
    BaseEventData data;
    if (in->GetButtonDown(submitButton)) ExecuteEvents::Execute<ISubmitHandler>(selected, data);
    if (in->GetButtonDown(cancelButton)) ExecuteEvents::Execute<ICancelHandler>(selected, data);
    return data.Used();
}

}  // namespace Engine

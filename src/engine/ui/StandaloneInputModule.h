#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class BaseInput;
class EventSystem;

// Turns one kind of input into UI events for the event system on its object.
class BaseInputModule : public Behaviour {
public:
    virtual void Process() {}
    virtual bool IsPointerOverGameObject(int32_t /*pointerId*/) const { return false; }
    virtual bool ShouldActivateModule() const { return IsActiveAndEnabled(); }
    virtual bool IsModuleSupported() const { return true; }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}

    // What the module reads: the override when set, else the BaseInput on this object (added when missing).
    BaseInput* input();
    void SetInputOverride(BaseInput* input);
    EventSystem* eventSystem() const;

protected:
    // Sends exit to the entered objects that are not ancestors of the new target and enter to the new target
    // and its ancestors up to the common one.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);

    std::vector<RaycastResult> raycastResultCache_;

private:
    Ref<BaseInput> inputOverride_;
};

// Pointer (touch, and mouse when the input has one) and keyboard navigation input.
class StandaloneInputModule : public BaseInputModule {
public:
    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;

    // Process input even when the module would not otherwise be the active one.
    bool ForceModuleActive() const { return forceModuleActive_; }
    void SetForceModuleActive(bool value) { forceModuleActive_ = value; }
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    float inputActionsPerSecond = 10.0f;  // move repeats per second once repeating
    float repeatDelay = 0.5f;             // seconds before a held move repeats

    // Selected-object update, navigation, then touches (or the mouse when no touch is down).
    void Process() override;
    bool IsPointerOverGameObject(int32_t pointerId) const override;
    // Sends exit to every hovered object, forgets the pointers and clears the selection.
    void DeactivateModule() override;
    // The pointer's last event data, or null.
    const PointerEventData* GetLastPointerEventData(int32_t pointerId) const;

private:
    PointerEventData& GetPointerData(int32_t id, bool& created);
    bool ProcessTouchEvents();
    void ProcessMouseEvent();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();

    bool forceModuleActive_ = false;
    std::map<int32_t, std::unique_ptr<PointerEventData>> pointers_;  // stable addresses while handlers run
    int32_t consecutiveMoveCount_ = 0;
    float prevActionTime_ = 0.0f;
    Vector2 lastMoveVector_;
};

}  // namespace Engine

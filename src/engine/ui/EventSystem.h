#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class BaseInputModule;
class GameObject;

// Routes input to the UI. The current one is the earliest enabled of the enabled event systems (an event system
// belongs to its scene: when the scene unloads, the next enabled one becomes current). Only the current one
// runs its input module, once per frame in its Update, ahead of ordinary scripts.
class EventSystem : public Behaviour {
public:
    static constexpr int kExecutionOrder = -1000;

    // Null when no event system is enabled.
    static EventSystem* current();

    // The first active, enabled input module on the same object, else any input module there, else null.
    BaseInputModule* currentInputModule() const;

    GameObject* currentSelectedGameObject() const { return currentSelected_.Get(); }
    // Selected when the event system starts.
    GameObject* firstSelectedGameObject() const { return firstSelected_.Get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    // Deselects the old selection, then selects go (either may be null). A call from inside a select or
    // deselect handler is refused with an error.
    void SetSelectedGameObject(GameObject* go, BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return selecting_; }

    // Screen pixels a pointer moves before a drag begins.
    int32_t pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int32_t pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }
    // Whether move, submit and cancel reach the selected object.
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool value) { sendNavigationEvents_ = value; }

    // Whether the pointer (mouse -1, or a touch's finger id) was over a UI object at its last event.
    bool IsPointerOverGameObject(int32_t pointerId = -1) const;
    // Every raycaster's hits at the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // The order of RaycastAll: higher canvas first, then later drawn first.
    static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    Ref<GameObject> currentSelected_;
    Ref<GameObject> firstSelected_;
    Ref<BaseInputModule> activeModule_;
    bool selecting_ = false;  // a select or deselect handler is running
    bool sendNavigationEvents_ = true;
    int32_t dragThreshold_ = 10;
};

}  // namespace Engine

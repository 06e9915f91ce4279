#pragma once
#include "engine/core/Behaviour.h"
#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Tavro {

// A blocker over the interface: tells while it is enabled that the canvas is locked, and when it is clicked.
// One per object.
class CanvasBlocker : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    using Callback = Engine::Action<bool>;  // (locked)
    using ActionCallback = Engine::Action<>;

    // true when a blocker is enabled, false when it is disabled.
    static Engine::Event<bool>& OnCanvasLocked() { return canvasLocked; }
    static Engine::Event<>& OnClick() { return clicked; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    // Test hook: no listeners.
    static void ResetForTests();

private:
    static inline Engine::Event<bool> canvasLocked;
    static inline Engine::Event<> clicked;
};

}  // namespace Tavro

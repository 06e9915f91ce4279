#pragma once
#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Game::Scripts::UI {

// Forwards selection and press events to editor-bound events. Losing focus while pressed counts as a release
// without event data (the event system's own release may follow).
class UICallbacks : public Engine::Behaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::ISelectHandler,
                    public Engine::IDeselectHandler {
public:
    Engine::Event<Engine::BaseEventData*> m_selected;       // editor
    Engine::Event<Engine::BaseEventData*> m_deselected;     // editor
    Engine::Event<Engine::PointerEventData*> m_pointerDown;  // editor
    Engine::Event<Engine::PointerEventData*> m_pointerUp;    // editor; null data on focus loss

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnSelect(Engine::BaseEventData& eventData) override;
    void OnDeselect(Engine::BaseEventData& eventData) override;
    void OnApplicationFocus(bool focused) override;

private:
    void PointerUp(Engine::PointerEventData* eventData);

    bool _isPointerDown = false;
};

}  // namespace Game::Scripts::UI

#pragma once
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A control that raises onClick when clicked or submitted while interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();

    Event<> onClick_;
};

}  // namespace Engine

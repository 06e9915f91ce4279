#pragma once
#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "tavro/core/input/PointerClickBase.h"

namespace Tavro {

// Raises click with the event data of every click it lets through. One per object.
class PointerClickHandler : public PointerClickBase {
public:
    using ClickAction = Engine::Action<Engine::PointerEventData*>;

    // Adds the handler; returns this handler, for chaining.
    PointerClickHandler* OnClick(ClickAction handler);
    void Click(Engine::PointerEventData* eventData) override;

    Engine::Event<Engine::PointerEventData*> click;
};

}  // namespace Tavro

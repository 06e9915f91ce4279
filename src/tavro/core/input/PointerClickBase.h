#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Selectable.h"

namespace Tavro {

// Base of the components that act on a pointer click. A click reaches Click unless the object's selectable
// control exists and is not interactable. A subclass that overrides Awake calls this class's version first.
class PointerClickBase : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    void Awake() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    virtual void Click(Engine::PointerEventData* eventData) = 0;

    // The object's selectable control, taken when created.
    Engine::Ref<Engine::Selectable> selectable;
};

}  // namespace Tavro

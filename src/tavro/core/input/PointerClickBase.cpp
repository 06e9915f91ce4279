/*
 * Fetches the selectable on waking and checks it at each click before passing the event to the
 * subclass's Click.
 */
#include "tavro/core/input/PointerClickBase.h"

namespace Tavro {

void PointerClickBase::Awake() { selectable = GetComponent<Engine::Selectable>(); }

void PointerClickBase::OnPointerClick(Engine::PointerEventData& eventData) {
    if (selectable && !selectable->interactable()) return;
    Click(&eventData);
}

}  // namespace Tavro

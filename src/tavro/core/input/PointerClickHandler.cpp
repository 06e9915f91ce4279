/*
 * Collects click handlers and raises them from Click, which the base class calls for the clicks it
 * accepts.
 */
#include "tavro/core/input/PointerClickHandler.h"

#include <utility>

namespace Tavro {

PointerClickHandler* PointerClickHandler::OnClick(ClickAction handler) {
    click += std::move(handler);
    return this;
}

void PointerClickHandler::Click(Engine::PointerEventData* eventData) { click.Raise(eventData); }

}  // namespace Tavro

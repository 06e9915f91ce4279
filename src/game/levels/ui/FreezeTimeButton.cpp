/*
 * Forwards a click to the time-scale controller with the button's own freeze value, so one button
 * can pass true and another false.
 */
#include "game/levels/ui/FreezeTimeButton.h"

#include "game/levels/TimeScaleController.h"
#include "game/netcode/NetworkView.h"

namespace Game::Scripts::Levels {

void FreezeTimeButton::OnClick() {
    if (!TimeScaleController::HasInstance() || Netcode::NetworkView::InRoom()) return;
    TimeScaleController::Instance()->FreezeTime(m_freeze);
}

void FreezeTimeButton::OnPointerClick(Engine::PointerEventData& /*eventData*/) { OnClick(); }

}  // namespace Game::Scripts::Levels

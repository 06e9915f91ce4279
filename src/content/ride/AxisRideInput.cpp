/*
 * Splits one vertical axis into gas and brake and passes them on with the turn each frame. The
 * three senders get the values only when all are set; otherwise the controller, if there is one,
 * takes them directly.
 */
#include "content/ride/AxisRideInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/input/InputSender.h"
#include "game/vehicles/PlayerController.h"

namespace Content::Ride {

void AxisRideInput::Update() {
    const float vertical = Engine::Input::GetAxis("Vertical");
    // Vertical -0.4 gives gas 0 and brake 0.4, so at most one of them is above zero.
    const float gas = std::max(vertical, 0.0f), brake = std::max(-vertical, 0.0f);
    const float turn = std::clamp(Engine::Input::GetAxis("Horizontal"), -1.0f, 1.0f);
    if (m_gas && m_brake && m_turn) {
        m_gas->SetInput(gas);
        m_brake->SetInput(brake);
        m_turn->SetInput(turn);
        return;
    }
    if (!m_controller) return;
    m_controller->SetGas(gas);
    m_controller->SetBrake(brake);
    m_controller->SetTurn(turn);
}

}  // namespace Content::Ride

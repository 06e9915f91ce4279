#include "content/ride/AxisRideInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/vehicles/PlayerController.h"

namespace Content::Ride {

void AxisRideInput::Update() {
    if (!m_controller) return;
    const float vertical = Engine::Input::GetAxis("Vertical");
    m_controller->SetGas(std::max(vertical, 0.0f));
    m_controller->SetBrake(std::max(-vertical, 0.0f));
    m_controller->SetTurn(std::clamp(Engine::Input::GetAxis("Horizontal"), -1.0f, 1.0f));
}

}  // namespace Content::Ride

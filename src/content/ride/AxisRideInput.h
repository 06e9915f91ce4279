#pragma once
#include "engine/core/Behaviour.h"

namespace Game::Scripts::Input {
class InputSender;
}
namespace Game::Scripts::Vehicles {
class PlayerController;
}

namespace Content::Ride {

// PENDING(RaceHud): stands in for the on-screen pedals and stick: every frame it hands gas and brake from the
// "Vertical" axis and turn from "Horizontal" to the level's input senders, or straight to the player controller
// where the scene has no senders.
class AxisRideInput final : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -200;  // before the senders and the controller

    Game::Scripts::Vehicles::PlayerController* m_controller = nullptr;
    Game::Scripts::Input::InputSender* m_gas = nullptr;
    Game::Scripts::Input::InputSender* m_brake = nullptr;
    Game::Scripts::Input::InputSender* m_turn = nullptr;

    void Update() override;
};

}  // namespace Content::Ride

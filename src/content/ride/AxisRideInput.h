#pragma once
#include "engine/core/Behaviour.h"

namespace Game::Scripts::Vehicles {
class PlayerController;
}

namespace Content::Ride {

// PENDING(RaceHud): the level's input senders and on-screen controls feed the player controller; until they
// land this hands it gas and brake from the "Vertical" axis and turn from "Horizontal", every frame.
class AxisRideInput final : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -200;  // before the controller eases the inputs

    Game::Scripts::Vehicles::PlayerController* m_controller = nullptr;

    void Update() override;
};

}  // namespace Content::Ride

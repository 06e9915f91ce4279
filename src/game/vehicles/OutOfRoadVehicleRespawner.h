#pragma once
#include "engine/core/Behaviour.h"

namespace Game::Scripts::Vehicles {

// Reloads the level once its object has fallen below a height; checked at start, then every 3 s of game time.
class OutOfRoadVehicleRespawner : public Engine::Behaviour {
public:
    static constexpr float CHECK_INTERVAL = 3.0f;  // seconds of game time

    float _heightToRestart = -100.0f;

    void Start() override;

private:
    Engine::Routine CheckHeight();
};

}  // namespace Game::Scripts::Vehicles

/*
 * Watches the object's height in one endless routine, which keeps running after it has asked for a
 * reload.
 */
#include "game/vehicles/OutOfRoadVehicleRespawner.h"

#include "engine/core/Transform.h"
#include "game/levels/LevelController.h"

namespace Game::Scripts::Vehicles {

void OutOfRoadVehicleRespawner::Start() { StartRoutine(CheckHeight()); }

Engine::Routine OutOfRoadVehicleRespawner::CheckHeight() {
    for (;;) {
        // Outside a race there is no level to reload.
        if (transform()->Position().y < _heightToRestart && Levels::LevelController::HasInstance())
            Levels::LevelController::Instance()->ReloadLevel();
        // Waiting comes after the check, so an object that starts too low is caught at once.
        co_await Engine::WaitSeconds(CHECK_INTERVAL);
    }
}

}  // namespace Game::Scripts::Vehicles

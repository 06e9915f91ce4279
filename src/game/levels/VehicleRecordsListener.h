#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Scripts::Vehicles {
class SplinePlayerMotorcycle;
}

namespace Game::Scripts::Levels {

class LevelRewardController;

// The current run's records for the player's bike; zeroed at every run reset.
class VehicleRecordsListener : public Engine::Behaviour {
public:
    Engine::Ref<LevelRewardController> _levelRewardController;  // set in the scene
    Engine::Ref<Vehicles::SplinePlayerMotorcycle> _vehicle;     // set by the level controller

    int32_t DriftRecord = 0;
    int32_t SpeedUnityUnitsRecord = 0;  // highest whole absolute speed, engine units per second

    // The run's coins, read live; 0 without a coin entry.
    int32_t ScoreRecord() const;

    void Initialize(Vehicles::SplinePlayerMotorcycle* vehicle);
    void Reload();
    // The end of a drift (false): keeps the best score of a drift that did not fail.
    void IsDriftModeActive_OnValueChanged(bool active);

    void Update() override;
};

}  // namespace Game::Scripts::Levels

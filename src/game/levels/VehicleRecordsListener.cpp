#include "game/levels/VehicleRecordsListener.h"

#include <algorithm>
#include <cmath>

#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Game::Scripts::Levels {

int32_t VehicleRecordsListener::ScoreRecord() const {
    // PENDING(LevelRewardController): GetAmountOfCurrency(Coins) of _levelRewardController, 0 without an entry.
    return 0;
}

void VehicleRecordsListener::Initialize(Vehicles::SplinePlayerMotorcycle* vehicle) { _vehicle = vehicle; }

void VehicleRecordsListener::Reload() {
    DriftRecord = 0;
    SpeedUnityUnitsRecord = 0;
}

void VehicleRecordsListener::IsDriftModeActive_OnValueChanged(bool active) {
    if (active) return;
    // PENDING(DriftModel): DriftRecord = max(DriftRecord, the drift's score) unless the drift failed.
}

void VehicleRecordsListener::Update() {
    auto* vehicle = _vehicle.Get();
    if (!vehicle) return;
    const float speed = std::fabs(vehicle->speed());
    if (std::isnan(speed)) return;
    const int32_t whole = speed >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(speed);
    SpeedUnityUnitsRecord = std::max(SpeedUnityUnitsRecord, whole);
}

}  // namespace Game::Scripts::Levels

/*
 * Keeps the best drift score and the highest whole speed of the vehicle given to Initialize until
 * Reload zeroes them, and reads the coin score live from the reward controller.
 */
#include "game/levels/VehicleRecordsListener.h"

#include <algorithm>
#include <cmath>

#include "game/levels/LevelRewardController.h"
#include "game/vehicles/DriftModel.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Game::Scripts::Levels {

int32_t VehicleRecordsListener::ScoreRecord() const {
    auto* rewards = _levelRewardController.Get();
    return rewards ? rewards->GetAmountOfCurrency(Currency::CurrencyType::Coins) : 0;
}

void VehicleRecordsListener::Initialize(Vehicles::SplinePlayerMotorcycle* vehicle) { _vehicle = vehicle; }

void VehicleRecordsListener::Reload() {
    DriftRecord = 0;
    SpeedUnityUnitsRecord = 0;
}

void VehicleRecordsListener::IsDriftModeActive_OnValueChanged(bool active) {
    if (active) return;
    auto* vehicle = _vehicle.Get();
    auto* drift = vehicle ? vehicle->DriftModel.Get() : nullptr;
    // A failed drift leaves the record as it was.
    if (!drift || drift->Failed()) return;
    DriftRecord = std::max(DriftRecord, drift->DriftScore());
}

void VehicleRecordsListener::Update() {
    auto* vehicle = _vehicle.Get();
    if (!vehicle) return;
    const float speed = std::fabs(vehicle->speed());
    if (std::isnan(speed)) return;
    // Truncates, so 27.9 counts as 27. The limit is tested first because casting a float outside
    // the int32_t range is undefined, as it is for the NaN turned away above.
    const int32_t whole = speed >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(speed);
    SpeedUnityUnitsRecord = std::max(SpeedUnityUnitsRecord, whole);
}

}  // namespace Game::Scripts::Levels

/*
 * Reads and edits the per-vehicle entries through one linear search, Find. A vehicle without an
 * entry reads as locked with 0 views, and only the setters add entries, so queries never grow the
 * saved list.
 */
#include "game/common/playerprogress/UnlockedVehiclesSE.h"

#include <algorithm>
#include <utility>

namespace Game::Scripts::Common::PlayerProgress {

// The result points into the vector, so it is valid only until an entry is added.
const UnlockedVehiclesSE::VehicleUnlockState* UnlockedVehiclesSE::Find(const std::string& vehicleID) const {
    auto it = std::find_if(_unlockedElements.begin(), _unlockedElements.end(),
                           [&](const VehicleUnlockState& s) { return s.VehicleID == vehicleID; });
    return it != _unlockedElements.end() ? &*it : nullptr;
}

// Reuses the const search; casting const away is sound because this overload runs only on a
// non-const object.
UnlockedVehiclesSE::VehicleUnlockState* UnlockedVehiclesSE::Find(const std::string& vehicleID) {
    return const_cast<VehicleUnlockState*>(std::as_const(*this).Find(vehicleID));
}

void UnlockedVehiclesSE::SetUnlocked(const std::string& vehicleID) {
    if (auto* state = Find(vehicleID))
        state->Unlocked = true;
    else
        _unlockedElements.push_back(VehicleUnlockState{vehicleID, true, 0});
}

bool UnlockedVehiclesSE::IsUnlocked(const std::string& vehicleID) const {
    const auto* state = Find(vehicleID);
    return state && state->Unlocked;
}

int32_t UnlockedVehiclesSE::GetRewardedViewsCount(const std::string& vehicleID) const {
    const auto* state = Find(vehicleID);
    return state ? state->RewardedVideoCount : 0;
}

// The first count for a vehicle creates a locked entry; SetUnlocked later flips its flag and keeps
// the count.
void UnlockedVehiclesSE::SetRewardedViewsCount(const std::string& vehicleID, int32_t count) {
    if (auto* state = Find(vehicleID))
        state->RewardedVideoCount = count;
    else
        _unlockedElements.push_back(VehicleUnlockState{vehicleID, false, count});
}

}  // namespace Game::Scripts::Common::PlayerProgress

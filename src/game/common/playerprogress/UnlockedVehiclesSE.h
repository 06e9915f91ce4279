/*
 * Pairs vehicle ids with an unlock flag and a view count, queried and changed by id. The two
 * Fields templates hand each name with a reference to a visitor, which can therefore read the
 * values or fill them in place.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Game::Scripts::Common::PlayerProgress {

// Per-motorcycle unlock state; every operation works on the first entry with the id.
class UnlockedVehiclesSE {
public:
    struct VehicleUnlockState {
        std::string VehicleID;
        bool Unlocked = false;
        int32_t RewardedVideoCount = 0;  // rewarded ads watched toward the unlock

        template <class V>
        void Fields(V& v) {
            v("VehicleID", VehicleID);
            v("Unlocked", Unlocked);
            v("RewardedVideoCount", RewardedVideoCount);
        }
    };

    // Keeps the view count of an existing entry; a new entry starts at 0.
    void SetUnlocked(const std::string& vehicleID);
    bool IsUnlocked(const std::string& vehicleID) const;
    int32_t GetRewardedViewsCount(const std::string& vehicleID) const;
    void SetRewardedViewsCount(const std::string& vehicleID, int32_t count);

    template <class V>
    void Fields(V& v) {
        v("_unlockedElements", _unlockedElements);
    }

private:
    VehicleUnlockState* Find(const std::string& vehicleID);
    const VehicleUnlockState* Find(const std::string& vehicleID) const;

    // The setters append and nothing here removes, so entries stay in the order of their first
    // change.
    std::vector<VehicleUnlockState> _unlockedElements;
};

}  // namespace Game::Scripts::Common::PlayerProgress

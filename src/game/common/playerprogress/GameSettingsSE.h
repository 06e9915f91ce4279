/*
 * Holds the gameplay choices saved with the player's progress and passes them by name to a
 * visitor. Only SteeringType is an observable value; the others are plain members, so writing them
 * notifies nobody.
 */
#pragma once
#include <cstdint>

#include "game/common/SpeedUnits.h"
#include "game/observable/SerializableObservableValue.h"

namespace Game::Scripts::Common::PlayerProgress {

struct GameSettingsSE {
    float TrafficMultiplier = 0.5f;
    int32_t CameraRaceView = 0;
    // The Common:: prefix is needed because the member has the same name as its type.
    Common::SpeedUnits SpeedUnits = Common::SpeedUnits::KPH;
    Observable::SerializableObservableValue<int32_t> SteeringType{1};  // index of the controls selector
    bool IsSteeringSelectedFirstTime = false;
    bool ReversedTraffic = false;

    template <class V>
    void Fields(V& v) {
        v("TrafficMultiplier", TrafficMultiplier);
        v("CameraRaceView", CameraRaceView);
        v("SpeedUnits", SpeedUnits);
        v("SteeringType", SteeringType);
        v("IsSteeringSelectedFirstTime", IsSteeringSelectedFirstTime);
        v("ReversedTraffic", ReversedTraffic);
    }
};

}  // namespace Game::Scripts::Common::PlayerProgress

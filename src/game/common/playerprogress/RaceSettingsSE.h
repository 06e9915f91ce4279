#pragma once

namespace Game::Scripts::Common::PlayerProgress {

// Race options; also carried in the online room's parameters.
struct RaceSettingsSE {
    float TrafficMultiplier = 1.0f;
    bool ReversedTraffic = false;

    template <class V>
    void Fields(V& v) {
        v("TrafficMultiplier", TrafficMultiplier);
        v("ReversedTraffic", ReversedTraffic);
    }
};

}  // namespace Game::Scripts::Common::PlayerProgress

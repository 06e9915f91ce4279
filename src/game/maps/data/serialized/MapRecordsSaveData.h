#pragma once
#include <cstdint>
#include <string>

namespace Game::Scripts::Maps::Data::Serialized {

// The best results on one map.
struct MapRecordsSaveData {
    std::string SceneName;
    int32_t MaxScore = 0;
    int32_t MaxDrift = 0;
    int32_t MaxSpeed = 0;  // in the game's internal speed unit

    template <class V>
    void Fields(V& v) {
        v("SceneName", SceneName);
        v("MaxScore", MaxScore);
        v("MaxDrift", MaxDrift);
        v("MaxSpeed", MaxSpeed);
    }
};

}  // namespace Game::Scripts::Maps::Data::Serialized

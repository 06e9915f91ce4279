#pragma once
#include <cstdint>
#include <string>

namespace Tavro::Audio {

// Settings of one sound group, indexed by group id in the project settings.
struct AudioGroupSettings {
    static constexpr int32_t FX = 0;
    static constexpr int32_t VOICE = 1;
    static constexpr int32_t MUSIC = 2;

    AudioGroupSettings() = default;
    AudioGroupSettings(bool isMusicLike_, bool isSoloGroup_, float volume_multiplier_)
        : isMusicLike(isMusicLike_), isSoloGroup(isSoloGroup_), volume_multiplier(volume_multiplier_) {}

    bool isMusicLike = false;
    bool isSoloGroup = false;
    float volume_multiplier = 0.0f;

    // "FX", "VOICE", "MUSIC" for the three group ids, else "Id " and the index.
    static std::string GetDefaultNameGroup(int32_t index);

    template <class V>
    void Fields(V& v) {
        v("isMusicLike", isMusicLike);
        v("isSoloGroup", isSoloGroup);
        v("volume_multiplier", volume_multiplier);
    }

    friend bool operator==(const AudioGroupSettings&, const AudioGroupSettings&) = default;
};

}  // namespace Tavro::Audio

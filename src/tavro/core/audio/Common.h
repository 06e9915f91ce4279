#pragma once
#include "tavro/core/audio/StreamGroup.h"

namespace Tavro::Audio {

// Older group queries.
class [[deprecated("Deprecated")]] Common {
public:
    [[deprecated("Use AudioController.GetGroup().IsMusicLike() instead")]]
    static bool IsMusicLikeGroup(StreamGroup group);
    // The MUSIC group's mute for a music-like group, otherwise the FX group's.
    [[deprecated("Better use AudioController.GetGroup(group).isMuted() instead")]]
    static bool IsGroupSettingsMuted(StreamGroup group);
    [[deprecated("Use AudioController.GetGroup().Volume instead")]]
    static float GetGroupVolume(StreamGroup group);
    [[deprecated("Use AudioController.GetGroup().Solo instead")]]
    static bool IsSoloGroup(StreamGroup group);
};

}  // namespace Tavro::Audio

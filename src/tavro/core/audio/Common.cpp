/*
 * Answers the older static queries by looking up the group in AudioController on each call,
 * keeping no state.
 */
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "tavro/core/audio/Common.h"

#include "tavro/core/audio/AudioController.h"

namespace Tavro::Audio {

bool Common::IsMusicLikeGroup(StreamGroup group) { return AudioController::GetGroup(group).IsMusicLike(); }

bool Common::IsGroupSettingsMuted(StreamGroup group) {
    // The group's own mute is not consulted: a muted group that isn't music-like still reports
    // false while FX is unmuted.
    const StreamGroup settings = IsMusicLikeGroup(group) ? StreamGroup::MUSIC : StreamGroup::FX;
    return AudioController::GetGroup(settings).IsMuted();
}

float Common::GetGroupVolume(StreamGroup group) { return AudioController::GetGroup(group).Volume(); }

bool Common::IsSoloGroup(StreamGroup group) { return AudioController::GetGroup(group).Solo(); }

}  // namespace Tavro::Audio

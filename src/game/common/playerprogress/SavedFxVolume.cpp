/*
 * Reads the effects volume from the progress document anew on each call, so a changed setting
 * reaches the next caller.
 */
#include "game/common/playerprogress/SavedFxVolume.h"

#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

namespace Game::Scripts::Common::PlayerProgress {

float SavedFxVolume() {
    auto* progress = GameContext::Progress();
    return progress ? progress->AudioSettings.VolumeFX.Value() : 1.0f;
}

}  // namespace Game::Scripts::Common::PlayerProgress

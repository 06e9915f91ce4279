#include "game/common/playerprogress/SavedFxVolume.h"

#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"

namespace Game::Scripts::Common::PlayerProgress {

float SavedFxVolume() {
    auto* service = GameContext::PlayerProgressService();
    auto* progress = service ? service->Progress() : nullptr;
    return progress ? progress->AudioSettings.VolumeFX.Value() : 1.0f;
}

}  // namespace Game::Scripts::Common::PlayerProgress

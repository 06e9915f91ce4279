#include "game/settings/GraphicSettings.h"

#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

namespace Game::Scripts::Settings {

Common::PlayerProgress::GraphicSettingsSE* CurrentGraphicSettings() {
    auto* progress = Common::GameContext::Progress();
    return progress ? &progress->GraphicSettings : nullptr;
}

}  // namespace Game::Scripts::Settings

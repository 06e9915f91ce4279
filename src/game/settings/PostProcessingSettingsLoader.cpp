#include "game/settings/PostProcessingSettingsLoader.h"

#include "engine/events/Action.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/GraphicSettings.h"

namespace Game::Scripts::Settings {

using Changed = Engine::Action<SettingEnum, int32_t>;

void PostProcessingSettingsLoader::OnEnable() {
    if (auto* settings = CurrentGraphicSettings())
        settings->OnSettingsChanged += Changed::Bind(this, &PostProcessingSettingsLoader::OnSettingChanged);
}

void PostProcessingSettingsLoader::OnDisable() {
    if (auto* settings = CurrentGraphicSettings())
        settings->OnSettingsChanged -= Changed::Bind(this, &PostProcessingSettingsLoader::OnSettingChanged);
}

void PostProcessingSettingsLoader::OnSettingChanged(SettingEnum /*key*/, int32_t /*value*/) {}

}  // namespace Game::Scripts::Settings

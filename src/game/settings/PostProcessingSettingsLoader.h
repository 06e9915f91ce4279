#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/settings/GraphicSettings.h"
#include "game/settings/SettingEnum.h"

namespace Game::Scripts::Settings {

// Listens to the graphics settings while enabled; the post effects have no switch to apply them to.
// PENDING(PostProcessing): the renderer has no post-processing pass yet; the bloom, vignette, motion blur and depth-of-field switches.
class PostProcessingSettingsLoader : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSettingChanged(SettingEnum key, int32_t value);

    GraphicSettingsSubscription m_settingsSubscription;
};

}  // namespace Game::Scripts::Settings

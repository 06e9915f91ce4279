#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/settings/GraphicSettings.h"
#include "game/settings/SettingEnum.h"

namespace Game::Scripts::Settings {

// Shows a group of scene objects only at the chosen global quality levels.
class ApplyLightSettings : public Engine::Behaviour {
public:
    // Editor fields.
    std::vector<int32_t> _settingValuesToEnableLights;
    std::vector<Engine::Ref<Engine::GameObject>> _lights;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void Refresh(int32_t quality);

private:
    void OnSettingChanged(SettingEnum key, int32_t value);

    GraphicSettingsSubscription m_settingsSubscription;
};

}  // namespace Game::Scripts::Settings

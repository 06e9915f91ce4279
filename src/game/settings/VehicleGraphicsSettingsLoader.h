#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ReflectionProbe.h"
#include "game/settings/GraphicSettings.h"
#include "game/settings/SettingEnum.h"

namespace Game::Scripts::Settings {

// Switches the player bike's realtime reflection probe and its own shadow objects by the graphics settings.
class VehicleGraphicsSettingsLoader : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::ReflectionProbe> m_realtimeProbe;  // optional
    std::vector<Engine::Ref<Engine::GameObject>> m_shadows;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateSettings();
    void OnSettingChanged(SettingEnum key, int32_t value);

private:
    void SetProbe(bool on);
    void SetShadows(bool on);

    GraphicSettingsSubscription m_settingsSubscription;
};

}  // namespace Game::Scripts::Settings

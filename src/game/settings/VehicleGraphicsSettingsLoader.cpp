/*
 * Shows or hides a vehicle's reflection probe and shadow objects by two settings. OnEnable reads
 * both once, then the listener follows single changes until OnDisable.
 */
#include "game/settings/VehicleGraphicsSettingsLoader.h"

#include "engine/events/Action.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/GraphicSettings.h"

namespace Game::Scripts::Settings {

using Changed = Engine::Action<SettingEnum, int32_t>;

void VehicleGraphicsSettingsLoader::OnEnable() {
    // Reading on each enable picks up changes made while the component was disabled and had no
    // listener.
    UpdateSettings();
    m_settingsSubscription.Subscribe(Changed::Bind(this, &VehicleGraphicsSettingsLoader::OnSettingChanged));
}

void VehicleGraphicsSettingsLoader::OnDisable() {
    m_settingsSubscription.Unsubscribe();
}

void VehicleGraphicsSettingsLoader::UpdateSettings() {
    auto* settings = CurrentGraphicSettings();
    if (!settings) return;
    // Missing keys fall back to 0 and 1, so by default the probe is off and the shadow objects are
    // on.
    SetProbe(settings->GetSetting(SettingEnum::PlayerRealtimeReflections, 0) > 0);
    SetShadows(settings->GetSetting(SettingEnum::PlayerShadowMode, 1) == 1);
}

void VehicleGraphicsSettingsLoader::OnSettingChanged(SettingEnum key, int32_t value) {
    // This method is public, so a direct call can arrive while the component is inactive; the next
    // OnEnable reads the values anyway.
    if (!IsActiveAndEnabled()) return;
    if (key == SettingEnum::PlayerRealtimeReflections)
        SetProbe(value > 0);
    else if (key == SettingEnum::PlayerShadowMode)
        SetShadows(value == 1);
}

void VehicleGraphicsSettingsLoader::SetProbe(bool on) {
    if (auto* probe = m_realtimeProbe.Get()) probe->gameObject()->SetActive(on);
}

void VehicleGraphicsSettingsLoader::SetShadows(bool on) {
    // Only mode 1 shows these objects; references that no longer resolve are skipped.
    for (const auto& shadow : m_shadows)
        if (auto* go = shadow.Get()) go->SetActive(on);
}

}  // namespace Game::Scripts::Settings

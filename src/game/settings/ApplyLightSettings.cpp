/*
 * Switches a group of objects on or off by the global quality level. Start handles a level already
 * stored, while the listener, held from OnEnable to OnDisable, handles later changes; both end in
 * Refresh.
 */
#include "game/settings/ApplyLightSettings.h"

#include <algorithm>

#include "engine/events/Action.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/GraphicSettings.h"

namespace Game::Scripts::Settings {

using Changed = Engine::Action<SettingEnum, int32_t>;

void ApplyLightSettings::OnEnable() {
    m_settingsSubscription.Subscribe(Changed::Bind(this, &ApplyLightSettings::OnSettingChanged));
}

void ApplyLightSettings::OnDisable() {
    m_settingsSubscription.Unsubscribe();
}

void ApplyLightSettings::Start() {
    auto* settings = CurrentGraphicSettings();
    // With no stored level the objects keep their scene state until a change to GlobalQuality
    // arrives.
    if (settings && settings->IsExist(SettingEnum::GlobalQuality))
        Refresh(settings->GetSetting(SettingEnum::GlobalQuality));
}

void ApplyLightSettings::Refresh(int32_t quality) {
    const auto& values = _settingValuesToEnableLights;
    // With values {1, 2}, quality 2 shows the objects and quality 0 hides them; an empty list
    // hides them at every level.
    const bool active = std::find(values.begin(), values.end(), quality) != values.end();
    for (const auto& light : _lights)
        if (auto* go = light.Get()) go->SetActive(active);
}

void ApplyLightSettings::OnSettingChanged(SettingEnum key, int32_t value) {
    if (key == SettingEnum::GlobalQuality) Refresh(value);
}

}  // namespace Game::Scripts::Settings

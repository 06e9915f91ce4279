/*
 * Keeps a graphics-settings listener attached between OnEnable and OnDisable, with a handler that
 * does nothing.
 */
#include "game/settings/PostProcessingSettingsLoader.h"

#include "engine/events/Action.h"
#include "game/settings/GraphicSettings.h"

namespace Game::Scripts::Settings {

using Changed = Engine::Action<SettingEnum, int32_t>;

void PostProcessingSettingsLoader::OnEnable() {
    m_settingsSubscription.Subscribe(Changed::Bind(this, &PostProcessingSettingsLoader::OnSettingChanged));
}

void PostProcessingSettingsLoader::OnDisable() {
    m_settingsSubscription.Unsubscribe();
}

// The empty body still gives Subscribe a method to bind, so the subscription's lifetime is already
// in place.
void PostProcessingSettingsLoader::OnSettingChanged(SettingEnum /*key*/, int32_t /*value*/) {}

}  // namespace Game::Scripts::Settings
